#!/usr/bin/env bash
# Wall time and peak memory of the real programs, as a user starts them:
#  - tivroset-run without steps: from exec to exit, which is the first idle
#    poll of the event loop plus leaving (an upper bound of the start);
#  - tivroset-run with a 200-step script (toggles, edits and clicks);
#  - the peak resident memory of both, and of tivroset in a window on an Xvfb
#    display when Xvfb is installed (TIVRO_MEASURE_WINDOW=0 skips it).
# Each time is the median of RUNS runs.
#
# Usage: bench/measure.sh [BUILD_DIR [RUNS]]   (default build/bench, the bench preset; 31)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/bench}")
runs=${2:-31}
run=$build/home/tivroset-run
window=$build/home/tivroset
[ -x "$run" ] || { echo "measure.sh: $run is not built" >&2; exit 1; }

work=$(mktemp -d)
display_pid=
cleanup() {
  [ -n "$display_pid" ] && kill "$display_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The same steps as BM_HeadlessTwoHundredSteps.
for _ in $(seq 25); do
  printf '%s\n' "key F10" "key b" "key c" "key F5" "type X" "key Backspace" "key Enter" \
    "click left 100 360"
done >"$work/steps.txt"

now_us() { echo $(( $(date +%s%N) / 1000 )); }

# Median wall time in milliseconds of RUNS runs of the command.
median_ms() {
  local i start end
  for i in $(seq "$runs"); do
    start=$(now_us)
    "$@" >/dev/null 2>&1 || { echo "measure.sh: '$*' failed" >&2; exit 1; }
    end=$(now_us)
    echo $(( end - start ))
  done | sort -n | awk '{ t[NR] = $1 } END { printf "%.2f", t[int((NR + 1) / 2)] / 1000 }'
}

# Peak resident memory in kB of one run (GNU time).
peak_kb() { /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -n 1; }

echo "machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)"
echo "tivroset-run, start to first idle poll and exit: $(median_ms "$run") ms (median of $runs)"
echo "tivroset-run, 200 steps: $(median_ms "$run" --script "$work/steps.txt") ms (median of $runs)"
echo "tivroset-run, peak resident memory: $(peak_kb "$run" --script "$work/steps.txt") kB"

if [ "${TIVRO_MEASURE_WINDOW:-1}" = 1 ] && command -v Xvfb >/dev/null && [ -x "$window" ]; then
  # Xvfb picks a free display and names it once it is ready.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 3>"$work/display" >/dev/null 2>&1 &
  display_pid=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  display=:$(head -n 1 "$work/display")
  # Two seconds in the window at its first screen, then ended by its process id.
  DISPLAY=$display /usr/bin/time -f '%M' -o "$work/window-kb" "$window" >/dev/null 2>&1 &
  time_pid=$!
  sleep 2
  kill "$(pgrep -P "$time_pid")" 2>/dev/null || true
  wait "$time_pid" 2>/dev/null || true
  echo "tivroset in a window, peak resident memory: $(tail -n 1 "$work/window-kb") kB"
fi
