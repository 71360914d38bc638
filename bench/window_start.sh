#!/usr/bin/env bash
# How long a window takes from the spawn of its program to its mapping on the
# X server: tivroset (the front end as users start it, from its home),
# DOSBox (Debian's dosbox package) and a bare SDL2 program that opens a
# 640x480 window, in the same run on the same Xvfb display, interleaved RUNS
# times. A watcher on the display notes the mapping; each program is then
# ended. The medians are compared with the bounds: tivroset at most 1.0x
# DOSBox and at most 1.1x the bare SDL2 window.
#
# A second build's tivroset (BEFORE_BUILD_DIR, for example of the commit
# before a change) joins the same interleaved runs; the bounds stay this
# build's.
#
# Usage: bench/window_start.sh [BUILD_DIR [RUNS [BEFORE_BUILD_DIR]]]
#   (default build/bench, the bench preset; 9 runs; no second build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/bench}")
runs=${2:-9}
before=${3:+$(realpath "$3")}
minimal=$build/bench/minimal_sdl_window
watch=$build/bench/window_map_watch
for program in "$watch" "$minimal" "$build/home/tivroset" ${before:+"$before/home/tivroset"}; do
  [ -x "$program" ] || { echo "window_start.sh: $program is not built" >&2; exit 1; }
done
dosbox=$(command -v dosbox) ||
  { echo "window_start.sh: dosbox is not installed (apt-get install dosbox)" >&2; exit 1; }
source bench/window_session.sh
start_display
make_home
if [ -n "$before" ]; then
  before_home=$session/before
  cp -r "$before/home" "$before_home"
fi
# DOSBox writes its configuration into its HOME: one of its own here.
mkdir -p "$session/dosbox"

run_tivroset() { cd "$home" && exec ./tivroset; }
run_before() { cd "$before_home" && exec ./tivroset; }
run_dosbox() { HOME=$session/dosbox exec "$dosbox" -noautoexec; }
# Without a session bus named, SDL would autolaunch one (tivroset does not let it).
run_minimal() { DBUS_SESSION_BUS_ADDRESS=${DBUS_SESSION_BUS_ADDRESS:-disabled:} exec "$minimal"; }

# Milliseconds from the spawn of one run to its window's mapping.
map_ms() {
  local ready mapped start pid
  coproc WATCH { "$watch" 10 2>>"$session/errors"; }
  read -r ready <&"${WATCH[0]}"
  start=$(now_us)
  ("$@") >/dev/null 2>>"$session/errors" </dev/null &
  pid=$!
  if ! read -r mapped <&"${WATCH[0]}"; then
    echo "window_start.sh: no window from $1:" >&2
    cat "$session/errors" >&2
    exit 1
  fi
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$(( (mapped - start) / 10 ))" | awk '{ printf "%.2f\n", $1 / 100 }'
}

names=(tivroset dosbox minimal ${before:+before})
for name in "${names[@]}"; do
  : >"$session/$name.ms"
  map_ms "run_$name" >/dev/null  # the first run fills the caches
done
for _ in $(seq "$runs"); do
  for name in "${names[@]}"; do map_ms "run_$name" >>"$session/$name.ms"; done
done
tivroset_ms=$(median <"$session/tivroset.ms")
dosbox_ms=$(median <"$session/dosbox.ms")
minimal_ms=$(median <"$session/minimal.ms")
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
to_dosbox=$(ratio "$tivroset_ms" "$dosbox_ms")
to_minimal=$(ratio "$tivroset_ms" "$minimal_ms")
echo "spawn to mapped window, median of $runs interleaved runs:"
echo "  tivroset         $tivroset_ms ms"
echo "  DOSBox           $dosbox_ms ms ($(HOME=$session/dosbox "$dosbox" -version 2>/dev/null | awk '/version/ { print $3 }' | tr -d ,))"
echo "  bare SDL2 window $minimal_ms ms"
if [ -n "$before" ]; then
  before_ms=$(median <"$session/before.ms")
  echo "  tivroset before  $before_ms ms ($(ratio "$before_ms" "$dosbox_ms")x DOSBox," \
    "$(ratio "$before_ms" "$minimal_ms")x the bare SDL2 window; $before)"
fi
within() { awk -v r="$1" -v b="$2" 'BEGIN { exit !(r <= b) }'; }
failed=0
for bound in "$to_dosbox 1.0 DOSBox" "$to_minimal 1.1 the bare SDL2 window"; do
  read -r r b against <<<"$bound"
  if within "$r" "$b"; then
    echo "${r}x $against: within the bound of $b"
  else
    echo "${r}x $against: above the bound of $b"
    failed=1
  fi
done
exit "$failed"
