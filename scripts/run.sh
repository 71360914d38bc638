#!/usr/bin/env bash
# The main job: installs what the build needs, builds the release and opens the
# setup screen in the demo home: in a window, or without a display in this
# terminal. Neither a display nor a terminal: a screenshot of the setup screen.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build
build=$(pwd)/build/release  # the preset's build tree (CMakePresets.json)
cmake --preset release
cmake --build --preset release

home=$build/home
shot=$build/setup-screen.png

# The front end reads its files from its own directory; without the data file
# it only says "Datendatei fehlt !".
missing=()
for file in tivroset tivroset-terminal tivroset-run tivro.dat; do
  [ -e "$home/$file" ] || missing+=("$file")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "run.sh: $home lacks ${missing[*]}; the build did not lay out the home." >&2
  exit 1
fi
# Without these the screen still works: pictures stay empty, help and the
# hand-overs report a missing program.
absent=()
for file in datok datstop datsav tivro.1 tivro.2 tivro.txt tl tivro.exe vurn.exe kelvo.exe; do
  [ -e "$home/$file" ] || absent+=("$file")
done
[ ${#absent[@]} -eq 0 ] || echo "run.sh: note: $home has no ${absent[*]}" >&2

# The programs the front end starts (the viewer tl, the stand-ins for the
# suite's programs) are found through the search path.
export PATH="$home:$PATH"
cd "$home"

screenshot_instead() {
  echo "$1, so here is a screenshot of the setup screen instead."
  ./tivroset-run --shot "$shot"
  echo "Screenshot: $shot"
}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  if [ -t 0 ] && [ -t 1 ]; then
    echo "There is no display: opening the setup screen in this terminal; ESC leaves it."
    exec ./tivroset
  fi
  screenshot_instead "There is no display (neither DISPLAY nor WAYLAND_DISPLAY is set) and no terminal"
  exit 0
fi

# Started with no command tail, ESC leaves the setup screen back to this terminal.
echo "Opening the setup screen in a window; ESC leaves it."
status=0
./tivroset || status=$?
# With the data file in place, status 1 means the front end found no display.
if [ "$status" -eq 1 ]; then
  screenshot_instead "The window could not be opened"
  exit 0
fi
exit "$status"
