# Sourced by the window scripts: a display of their own (Xvfb on a free
# number), a scratch home beside it, and clean-up of both when the script ends.
# Expects $build, the build directory whose home/ holds tivroset.

session=$(mktemp -d)
xvfb_pid=
cleanup_session() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$session"
}
trap cleanup_session EXIT

# The server writes the number it found free to descriptor 3. The screen's
# size decides the window's scale: 1024x768 gives 1, 1400x1100 gives 2.
start_display() {
  Xvfb -displayfd 3 -screen 0 "${WINDOW_SCREEN:-1024x768x24}" -nolisten tcp \
    3>"$session/display" 2>"$session/xvfb.log" </dev/null &
  xvfb_pid=$!
  for _ in $(seq 200); do
    [ -s "$session/display" ] && break
    sleep 0.05
  done
  [ -s "$session/display" ] || { echo "Xvfb did not start:" >&2; cat "$session/xvfb.log" >&2; exit 1; }
  export DISPLAY=":$(cat "$session/display")"
  # No sound from the measurements.
  export SDL_AUDIODRIVER=${SDL_AUDIODRIVER-dummy}
}

# tivroset finds its files beside itself, so the home is copied, not linked.
make_home() {
  home=$session/home
  cp -r "$build/home" "$home"
}

now_us() {
  local t=$EPOCHREALTIME
  echo "${t/./}"
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) exit 1;
    print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
