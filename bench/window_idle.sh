#!/usr/bin/env bash
# tivroset's window left alone on the setup screen, on an Xvfb display of its
# own: how often it wakes up and how much CPU time it takes while nothing is
# pending. Wake-ups are the voluntary context switches of all its threads
# (/proc/PID/task/*/status), CPU time is utime + stime (/proc/PID/stat), both
# over SECONDS after a settling second (six after the key that opens the
# field editor, so that the click's speaker has closed again). Bound: no periodic wake-ups, that is
# fewer than one a second.
#
# Usage: bench/window_idle.sh [BUILD_DIR [SECONDS]]   (default build/bench, the bench preset; 10)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/bench}")
seconds=${2:-10}
[ -x "$build/home/tivroset" ] || { echo "window_idle.sh: $build/home/tivroset is not built" >&2; exit 1; }
source bench/window_session.sh
start_display
make_home
xdotool mousemove 0 0  # off the window, which opens in the middle

(cd "$home" && exec ./tivroset >/dev/null 2>&1) &
pid=$!
xdotool search --sync --name '^tivroset$' >/dev/null
sleep 1

wakeups() { cat /proc/"$pid"/task/*/status | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n }'; }
main_wakeups() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$pid/status"; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }

failed=0
measure() {  # NAME
  local all_before main_before cpu_before all main cpu_ms
  all_before=$(wakeups) main_before=$(main_wakeups) cpu_before=$(cpu_ticks)
  sleep "$seconds"
  all=$(($(wakeups) - all_before))
  main=$(($(main_wakeups) - main_before))
  cpu_ms=$((($(cpu_ticks) - cpu_before) * 1000 / $(getconf CLK_TCK)))
  echo "idle $1 over $seconds s: $all wake-ups (main thread $main), CPU $cpu_ms ms"
  [ "$all" -lt "$seconds" ] || { echo "  about $((all / seconds)) wake-ups a second"; failed=1; }
}

measure "on the setup screen"
window=$(xdotool search --name '^tivroset$' | head -1)
xdotool windowfocus --sync "$window" key F5
sleep 6  # the click's speaker closes after five quiet seconds
measure "in the field editor"
kill "$pid"
wait "$pid" 2>/dev/null || true
[ "$failed" -eq 0 ] && echo "no periodic wake-ups"
exit "$failed"
