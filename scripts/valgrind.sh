#!/usr/bin/env bash
# Runs the headless front end under Valgrind's memcheck through start, edits,
# toggles, save, defaults, help (commands only logged) and ESC, in a scratch
# home. Any memory error or definite leak fails the script, and so does a run
# that does not end as the steps say. Valgrind cannot share a process with the
# sanitizers, so this uses a plain Debug build of its own.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/valgrind  # the preset's build tree (CMakePresets.json)
if ! command -v valgrind >/dev/null; then
  echo "valgrind: not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
cmake --preset valgrind >/dev/null
cmake --build --preset valgrind

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
home="$work/home"
mkdir "$home"
cp "$build/home"/{tivro.dat,datok,datstop,datsav,tivro.1,tivro.2} "$home"/

cat >"$work/steps" <<'EOF'
# Edits by key and by mouse, with a backspace and an emptied field.
key F2
type X
key Enter
key F5
key Backspace
type F-PROT
key Enter
click left 100 101
key Home
key Delete
key Enter
key F9
key End
key Backspace
key Backspace
key Backspace
key Enter
# The three option toggles, then the save by key and by mouse.
key F10
key B
key C
key s
click left 450 440
# The defaults by key and by mouse.
key W
click left 280 440
# Help in general and for a row.
key F1
key ?
click right 300 165
click left 580 438
key Esc
EOF

log="$work/events.jsonl"
status=0
valgrind --tool=memcheck --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite \
  --quiet "$build/home/tivroset-run" --home "$home" --script "$work/steps" --log "$log" \
  --max-ms 0 || status=$?
if [ "$status" -ne 0 ]; then
  echo "valgrind: the run failed with status $status" >&2
  exit 1
fi
# The run must have gone the whole way: saved, shown help and left by ESC.
for expected in '"ev":"run"' '"ev":"mode","mode":"text"' '"ev":"exit","code":0'; do
  if ! grep -q "$expected" "$log"; then
    echo "valgrind: the run did not log $expected" >&2
    exit 1
  fi
done
if cmp -s "$home/tivro.dat" "$build/home/tivro.dat"; then
  echo "valgrind: the run saved nothing" >&2
  exit 1
fi
echo "valgrind: no errors"
