#!/usr/bin/env bash
# The terminal host in use, in a tmux pane of 80x30 with no display: the time
# from a key's bytes read to the screen's bytes written (strace's time stamps
# on the process's reads and writes), the bytes a keystroke in the field
# editor and the first full drawing send, and the CPU the idle screen takes.
#
#   bench/terminal_use.sh [BUILD_DIR]     (default build/bench, the bench preset)
set -euo pipefail
build=${1:-build/bench}
work=$(mktemp -d)
trap 'tmux -S "$work/tmux" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$build"/home/* "$work"/
tmux -S "$work/tmux" -f /dev/null new-session -d -x 80 -y 30 -e LANG=C.UTF-8 \
  -e TIVRO_DISPLAY=terminal -e TIVRO_TERMINAL=cells "cd $work && ./tivroset; sleep 60"
for _ in $(seq 50); do
  tmux -S "$work/tmux" capture-pane -p | grep -q Standardwerte && break
  sleep 0.1
done
shell=$(tmux -S "$work/tmux" display -p '#{pane_pid}')
pid=$(pgrep -P "$shell" tivroset)

# Idle: the screen drawn, nothing typed.
sleep 1
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(ticks)
sleep 10
after=$(ticks)
hz=$(getconf CLK_TCK)
echo "idle CPU: $(awk -v t=$((after - before)) -v hz="$hz" 'BEGIN{printf "%.2f", 100 * t / hz / 10}')% of a core over 10 s"

strace -f --seccomp-bpf -ttt -e trace=read,write -e signal=none -o "$work/trace" -p "$pid" 2>/dev/null &
tracer=$!
sleep 0.5
tmux -S "$work/tmux" send-keys F5
sleep 0.5
for key in A B C D E F G H I J K L M N O P Q R S T; do
  tmux -S "$work/tmux" send-keys -l "$key"
  sleep 0.15
done
tmux -S "$work/tmux" send-keys Escape
sleep 0.5
kill "$tracer"
wait "$tracer" 2>/dev/null || true

# A read of standard input with bytes, then the first write to standard output.
# A lone ESC is left out: it is the Esc key only once libtermkey has waited
# for the rest of a sequence that might follow it.
awk '
  / read\(0, "\\33", / { t = 0; next }
  / read\(0, / && !/= -1/ { t = $2; next }
  / write\(1, / && t {
    d = ($2 - t) * 1000; split($0, a, "= "); t = 0
    if (++n == 1) { first = d; firstBytes = a[length(a)]; next }
    keys++; sum += d; bytes += a[length(a)]; if (d > max) max = d
  }
  END {
    printf "F5 (pressed panel, editor opened): %.3f ms, %d bytes\n", first, firstBytes
    printf "a typed character: %d keys, mean %.3f ms, max %.3f ms, %.0f bytes on average\n", keys, sum / keys, max, bytes / keys
    print "(times under strace, which slows every call it sees)"
  }
' "$work/trace"
