#!/usr/bin/env bash
# tivroset's window in use, on an Xvfb display of its own:
#   - idle: the CPU time it takes while it waits for input, on the setup
#     screen and in the field editor (utime + stime from /proc over SECONDS);
#   - latency: from a key typed into the editor, and from a click on a row, to
#     the present that shows the change. tivroset's window runs as
#     bench/window_probe, which logs its input events and presents; for each
#     xdotool call the script
#     takes the first input event after it and the first present after that;
#   - memory: the peak resident set of the whole run (/usr/bin/time -v).
# Bounds: idle under 1% of one core; event to present within one frame
# (16 ms); peak memory under 64 MB; every key and click shown. Exit status
# 1 when one is missed.
#
# Usage: bench/window_use.sh [BUILD_DIR [SECONDS]]   (default build/bench, the bench preset; 10)
#        WINDOW_SCREEN=3840x2160x24 bench/window_use.sh   (a larger screen, a larger scale)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/bench}")
seconds=${2:-10}
probe=$build/bench/window_probe
[ -x "$probe" ] || { echo "window_use.sh: $probe is not built" >&2; exit 1; }
source bench/window_session.sh
start_display
make_home
log=$session/moments
xdotool mousemove 0 0  # off the window, which opens in the middle

(cd "$home" && exec /usr/bin/time -v -o "$session/time" "$probe" --moments \
  >/dev/null 2>"$log") &
timer=$!

wait_for_line() {
  for _ in $(seq 400); do
    grep -q "$1" "$log" && return 0
    sleep 0.025
  done
  echo "window_use.sh: tivroset did not log '$1'" >&2
  exit 1
}
wait_for_line first-frame
pid=$(pgrep -P "$timer" -x window_probe)
window=$(xdotool search --sync --name '^tivroset$' | head -1)
xdotool windowfocus --sync "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"
scale=$((WIDTH / 640))

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
idle_percent() {
  sleep 1
  local before after
  before=$(cpu_ticks)
  sleep "$seconds"
  after=$(cpu_ticks)
  awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" \
    'BEGIN { printf "%.2f", t * 100 / (hz * s) }'
}

# "from-xdotool event-to-present" in microseconds for the input sent after MARK.
latency_after() {
  local mark=$1
  for _ in $(seq 200); do
    if awk -v m="$mark" '$2 == "input" && $3 > m && !i { i = $3 }
        $2 == "present" && i && $3 >= i { print $3 - m, $3 - i; found = 1; exit }
        END { exit !found }' "$log"; then
      return 0
    fi
    sleep 0.01
  done
  echo "no present within 2 s of the input at $mark" >>"$session/lost"
  return 1
}

summary() {  # NAME FILE: median and maximum of both columns, in ms
  local name=$1 file=$2
  printf '%s: xdotool to screen median %s ms, max %s ms; event to screen median %s ms, max %s ms (%d times)\n' \
    "$name" \
    "$(awk '{ print $1 / 1000 }' "$file" | median)" "$(awk '{ print $1 / 1000 }' "$file" | sort -n | tail -1)" \
    "$(awk '{ print $2 / 1000 }' "$file" | median)" "$(awk '{ print $2 / 1000 }' "$file" | sort -n | tail -1)" \
    "$(wc -l <"$file")"
}

idle_setup=$(idle_percent)
xdotool key F5
sleep 0.5
idle_editor=$(idle_percent)

: >"$session/keys"
for _ in $(seq 20); do
  mark=$(now_us)
  xdotool key a
  latency_after "$mark" >>"$session/keys" || true
  sleep 0.05
done
xdotool key Escape
sleep 0.6

: >"$session/clicks"
for _ in $(seq 10); do
  xdotool mousemove --window "$window" $((100 * scale)) $((100 * scale))  # row F3
  sleep 0.1
  mark=$(now_us)
  xdotool click 1
  latency_after "$mark" >>"$session/clicks" || continue  # lost: no editor to leave
  sleep 0.1
  xdotool key Escape
  sleep 0.6
done

xdotool key Escape
wait "$timer"
peak_kb=$(awk -F: '/Maximum resident set size/ { print $2 + 0 }' "$session/time")

echo "window: ${WIDTH}x$HEIGHT (scale $scale)"
echo "idle on the setup screen: $idle_setup% of one core over $seconds s"
echo "idle in the field editor: $idle_editor% of one core over $seconds s"
summary "key in the field editor" "$session/keys"
summary "click on a row" "$session/clicks"
echo "peak resident memory: $((peak_kb / 1024)) MB ($peak_kb kB)"

[ -s "$session/lost" ] && echo "inputs that changed nothing on the screen: $(wc -l <"$session/lost")"
worst_event_ms=$(cat "$session/keys" "$session/clicks" | awk '{ print $2 / 1000 }' | sort -n | tail -1)
failed=0
awk -v a="$idle_setup" -v b="$idle_editor" 'BEGIN { exit !(a < 1 && b < 1) }' ||
  { echo "idle: above 1%"; failed=1; }
awk -v w="$worst_event_ms" 'BEGIN { exit !(w <= 16) }' ||
  { echo "latency: an event took more than 16 ms to the screen"; failed=1; }
[ "$peak_kb" -lt $((64 * 1024)) ] || { echo "memory: 64 MB or more"; failed=1; }
[ ! -s "$session/lost" ] || { echo "input: lost"; failed=1; }
[ "$failed" -eq 0 ] && echo "all within their bounds"
exit "$failed"
