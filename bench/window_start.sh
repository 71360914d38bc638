#!/usr/bin/env bash
# How long tivroset takes from its process start to its first complete frame,
# against a minimal SDL program that opens a 640x480 window and presents one
# frame, on the same Xvfb display in the same run. tivroset's window runs as
# bench/window_probe, told to leave right after that frame, so both times run
# from exec to exit. The two alternate RUNS times; the medians are compared
# with the bound of 1.3.
#
# Usage: bench/window_start.sh [BUILD_DIR [RUNS]]   (default build/bench, the bench preset; 20)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/bench}")
runs=${2:-20}
minimal=$build/bench/minimal_sdl_window
probe=$build/bench/window_probe
for program in "$probe" "$minimal"; do
  [ -x "$program" ] || { echo "window_start.sh: $program is not built" >&2; exit 1; }
done
source bench/window_session.sh
start_display
make_home

# Milliseconds from exec to exit of one run of the command.
time_run() {
  local start end
  start=$(now_us)
  "$@" >/dev/null 2>>"$session/errors" || { echo "window_start.sh: '$*' failed:" >&2;
    cat "$session/errors" >&2; exit 1; }
  end=$(now_us)
  echo "$(( (end - start) / 10 ))" | awk '{ printf "%.2f\n", $1 / 100 }'
}

run_tivroset() { (cd "$home" && "$probe" --exit-after-first-frame); }

: >"$session/tivroset" && : >"$session/minimal"
run_tivroset >/dev/null 2>&1 || true  # the first run fills the caches for both
for _ in $(seq "$runs"); do
  time_run run_tivroset >>"$session/tivroset"
  time_run "$minimal" >>"$session/minimal"
done
tivroset_ms=$(median <"$session/tivroset")
minimal_ms=$(median <"$session/minimal")
ratio=$(awk -v a="$tivroset_ms" -v b="$minimal_ms" 'BEGIN { printf "%.2f", a / b }')
echo "tivroset, start to first complete frame: median $tivroset_ms ms over $runs runs"
echo "minimal SDL window, start to one frame:  median $minimal_ms ms"
if awk -v r="$ratio" 'BEGIN { exit !(r <= 1.3) }'; then
  echo "ratio $ratio: within the bound of 1.3"
else
  echo "ratio $ratio: above the bound of 1.3"
  exit 1
fi
