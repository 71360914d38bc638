#!/usr/bin/env bash
# tivroset's window left alone on the setup screen, on an Xvfb display of its
# own: how often it wakes up and how much CPU time it takes while nothing is
# pending. Wake-ups are the voluntary context switches of all its threads
# (/proc/PID/task/*/status), CPU time is utime + stime (/proc/PID/stat), both
# over SECONDS after a settling second. Bound: no periodic wake-ups, that is
# fewer than one a second.
#
# Usage: bench/window_idle.sh [BUILD_DIR [SECONDS]]   (a Release build, default build/wrel; 10)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/wrel}")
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

all_before=$(wakeups) main_before=$(main_wakeups) cpu_before=$(cpu_ticks)
sleep "$seconds"
all_after=$(wakeups) main_after=$(main_wakeups) cpu_after=$(cpu_ticks)
kill "$pid"
wait "$pid" 2>/dev/null || true

all=$((all_after - all_before))
cpu_ms=$(((cpu_after - cpu_before) * 1000 / $(getconf CLK_TCK)))
echo "idle on the setup screen over $seconds s: $all wake-ups (main thread $((main_after - main_before))), CPU $cpu_ms ms"
if [ "$all" -lt "$seconds" ]; then
  echo "no periodic wake-ups"
else
  echo "about $((all / seconds)) wake-ups a second"
  exit 1
fi
