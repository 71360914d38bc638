#!/usr/bin/env bash
# The peak memory of tivroset in a terminal that answers as xterm with sixels
# and states these text areas, up to sizes no terminal has: what it shows
# (an image or cells) and its peak resident memory once the first frame is out.
#
# Usage: bench/terminal_sizes.sh [BUILD_DIR]   (default build/bench, the bench preset)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/bench}")
[ -x "$build/home/tivroset" ] || { echo "terminal_sizes.sh: $build/home/tivroset is not built" >&2; exit 1; }
/usr/bin/python3 -c 'import pty' || exit 1

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
cp "$build"/home/* "$home"/

printf '%-24s %-7s %s\n' "text area (pixels)" shown "peak memory"
for size in "1320 840" "2640 2060" "5280 4100" "16320 7680" "16384 16384" "40000 40000" \
  "2147483647 2147483647"; do
  # shellcheck disable=SC2086
  shown=$(/usr/bin/python3 tests/hosts/terminal/fake_terminal.py xterm "$home" $size 2>"$home/err")
  printf '%-24s %-7s %s\n' "${size/ /x}" "$shown" "$(sed -n 's/^peak //p' "$home/err")"
done
