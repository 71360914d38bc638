#!/usr/bin/env bash
# Installs the Debian packages of the named groups, only those that are missing:
#   build  what building the programs and running them needs
#   test   what the tests, the benchmarks, the fuzzing and the package test add
# It is the one script that installs: the others name what they miss.
# Another package manager holding the lock is waited for, not failed on.
set -euo pipefail

declare -A groups=(
  [build]="build-essential cmake ninja-build pkg-config libsdl2-dev libx11-dev libvterm-dev
    libncurses-dev libpng-dev nlohmann-json3-dev libcli11-dev libfmt-dev libchafa-dev
    libtermkey-dev scdoc unifont"
  [test]="libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev valgrind xvfb
    xdotool x11-apps x11-utils tmux xterm dpkg-dev file acl clang-format fenrir kitty
    kitty-terminfo lintian man-db mlterm ncurses-term openssh-client openssh-server screen
    xauth dbus-x11"
)

[ $# -gt 0 ] || set -- build test
packages=()
for group in "$@"; do
  [ -n "${groups[$group]:-}" ] || { echo "install-deps.sh: no group \"$group\"" >&2; exit 2; }
  read -ra more <<<"${groups[$group]//$'\n'/ }"
  packages+=("${more[@]}")
done

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
lock_wait=(-o DPkg::Lock::Timeout=900)
echo "Installing: ${missing[*]}"
# The package lists have a lock of their own, which the timeout may not cover:
# while another update holds it, wait and try again.
output=$(mktemp)
trap 'rm -f "$output"' EXIT
for attempt in $(seq 1 90); do
  if "${sudo[@]}" apt-get "${lock_wait[@]}" update 2>&1 | tee "$output"; then
    grep -q '^E:' "$output" || break
  fi
  if ! grep -qi 'lock' "$output" || [ "$attempt" -eq 90 ]; then exit 1; fi
  echo "install-deps.sh: the package lists are locked; trying again in 10 s" >&2
  sleep 10
done
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${lock_wait[@]}" install -y \
  --no-install-recommends "${missing[@]}"
