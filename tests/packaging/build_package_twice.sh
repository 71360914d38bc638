#!/bin/sh
# Builds the Debian package of the source tree twice, as reprotest's simplest
# variation does: the tree copied to the same path and built with
# dpkg-buildpackage each time; OUT/first and OUT/second then hold the .deb,
# .buildinfo and .changes files of each build.
#   build_package_twice.sh SOURCE OUT
set -eu
source=$1 out=$2
for tool in dpkg-buildpackage dh; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing (scripts/install-deps.sh test installs it)"
    exit 77
  fi
done
rm -rf "$out"
for build in first second; do
  tree=$out/tree/tivroset
  mkdir -p "$tree"
  (cd "$source" && tar --exclude=./build --exclude=./.git -cf - .) | tar -xf - -C "$tree"
  if ! (cd "$tree" && DEB_BUILD_OPTIONS=parallel=4 dpkg-buildpackage -us -uc -b) \
    >"$out/$build.log" 2>&1; then
    tail -n 40 "$out/$build.log"
    exit 1
  fi
  mkdir -p "$out/$build"
  mv "$out/tree"/*.deb "$out/tree"/*.buildinfo "$out/tree"/*.changes "$out/$build/"
  rm -rf "$out/tree"
done
echo "built twice: $out/first, $out/second"
