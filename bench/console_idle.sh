#!/usr/bin/env bash
# tivroset's window while a program on the console waits for a key, on an
# Xvfb display of its own:
#   - the help viewer (F1), whose cursor is off: CPU time and wake-ups of the
#     window's thread over SECONDS, and the presents in that time;
#   - the stand-in vurn.exe (Alt+L), waiting with the cursor blinking: the
#     same, where the blink is the only thing that should wake the window.
# CPU time is utime + stime from /proc; wake-ups are the voluntary context
# switches of the main thread. Bounds: under 1% of one core each; no present
# while the viewer waits, and no more than the blink's while the stand-in
# does (about 8.75 a second). Exit status 1 when one is missed.
#
# Usage: bench/console_idle.sh [BUILD_DIR [SECONDS]]   (a Release build, default build/rel; 10)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/rel}")
seconds=${2:-10}
[ -x "$build/home/tivroset" ] || { echo "console_idle.sh: $build/home/tivroset is not built" >&2; exit 1; }
source bench/window_session.sh
start_display
make_home
log=$session/moments
xdotool mousemove 0 0

(cd "$home" && PATH="$home:$PATH" TIVRO_LOG_PRESENTS=1 exec ./tivroset >/dev/null 2>"$log") &
pid=$!
for _ in $(seq 400); do
  grep -q first-frame "$log" && break
  sleep 0.025
done
grep -q first-frame "$log" || { echo "console_idle.sh: no first frame" >&2; exit 1; }
window=$(xdotool search --sync --name '^tivroset$' | head -1)
xdotool windowfocus --sync "$window"

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
switches() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$pid/task/$pid/status"; }
presents() { grep -c ' present ' "$log" || true; }

# "PERCENT WAKEUPS PRESENTS" over the span.
measure() {
  sleep 1
  local ticks switches_before presents_before
  ticks=$(cpu_ticks)
  switches_before=$(switches)
  presents_before=$(presents)
  sleep "$seconds"
  awk -v t=$(($(cpu_ticks) - ticks)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" \
    -v w=$(($(switches) - switches_before)) -v p=$(($(presents) - presents_before)) \
    'BEGIN { printf "%.2f %d %d", t * 100 / (hz * s), w, p }'
}

xdotool key F1
read -r viewer_cpu viewer_wakeups viewer_presents <<<"$(measure)"
xdotool key Escape
sleep 0.5
xdotool key alt+l
read -r stand_in_cpu stand_in_wakeups stand_in_presents <<<"$(measure)"
xdotool key Return
wait "$pid" || true

echo "viewer waiting: $viewer_cpu% of one core, $viewer_wakeups wake-ups, $viewer_presents presents over $seconds s"
echo "stand-in waiting, cursor blinking: $stand_in_cpu% of one core, $stand_in_wakeups wake-ups, $stand_in_presents presents over $seconds s"
failed=0
awk -v a="$viewer_cpu" -v b="$stand_in_cpu" 'BEGIN { exit !(a < 1 && b < 1) }' ||
  { echo "idle: above 1%"; failed=1; }
[ "$viewer_presents" -eq 0 ] || { echo "the viewer's wait presented"; failed=1; }
awk -v p="$stand_in_presents" -v s="$seconds" 'BEGIN { exit !(p <= s * 1000 / 114 + 2) }' ||
  { echo "the stand-in's wait presented more than the blink"; failed=1; }
[ "$failed" -eq 0 ] && echo "all within their bounds"
exit "$failed"
