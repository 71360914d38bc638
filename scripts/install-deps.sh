#!/usr/bin/env bash
# Installs the Debian packages of the named groups, only those that are missing:
#   build  what building the programs and running them needs
#   test   what the tests, the benchmarks, the fuzzing and the package test add
# It is the one script that installs: the others name what they miss.
# It installs programs, not services: no daemon a package brings is started,
# and none is left enabled that was not before (the tests start their own).
# Another package manager holding the lock is waited for, not failed on.
set -euo pipefail

declare -A groups=(
  [build]="build-essential cmake ninja-build pkg-config libsdl2-dev libx11-dev libxrender-dev libvterm-dev
    libncurses-dev libpng-dev libgif-dev nlohmann-json3-dev libcli11-dev libfmt-dev libchafa-dev
    libtermkey-dev scdoc unifont"
  [test]="asciinema libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev valgrind xvfb
    xdotool x11-apps x11-utils tmux xterm dpkg-dev file acl clang-format fenrir kitty
    kitty-terminfo lintian man-db mlterm ncurses-term openssh-client openssh-server screen
    xauth dbus-x11 mtools dosfstools ansible-core python3-pytest python3-pytest-xdist
    python3-pytest-forked python3-voluptuous python3-pyte locales
    x11-xkb-utils debhelper mosh
    orca xfce4-terminal speech-dispatcher at-spi2-core dbus-daemon"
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

# Installing takes root: sudo asks for it, and without sudo the user is told
# what to run as root.
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null; then
    exec sudo -- "$0" "$@"
  fi
  echo "install-deps.sh: missing: ${missing[*]}" >&2
  echo "install-deps.sh: installing them takes root, and there is no sudo; as root, run:" >&2
  echo "  $(realpath "$0") $*" >&2
  exit 1
fi

# One install at a time: each takes the start of services away for its own
# duration and looks at what it enabled.
exec 9>/run/lock/tivroset-install-deps.lock
flock 9

# What starts at boot: the units' links in the .wants and .requires folders
# of /etc/systemd/system, and the start links of the init scripts in the
# multi-user runlevels (those of rcS.d set the machine up, they run no daemon).
boot_links() {
  find /etc/systemd/system -type l \( -path '*.wants/*' -o -path '*.requires/*' \) \
    -printf '%p\n' 2>/dev/null
  find /etc/rc[2-5].d -name 'S*' -type l -printf '%p\n' 2>/dev/null
}
# The unit or init script a link starts, one a line.
started_by() { sed -e 's|.*/||' -e 's|^S[0-9][0-9]||' | sort -u; }
before=$(mktemp)
boot_links | sort >"$before"

# policy-rc.d answering 101 forbids invoke-rc.d and deb-systemd-invoke to
# start (or restart) any service. One the system has already is its own
# policy and is left as it is; one of ours left by a killed run is ours.
policy=/usr/sbin/policy-rc.d
policy_mark="# tivroset install-deps.sh: no service starts while it installs"
ours() { [ -f "$policy" ] && grep -qxF "$policy_mark" "$policy"; }
cleanup() {
  if ours; then rm -f "$policy"; fi
  rm -f "$before" "${output:-}"
}
trap cleanup EXIT
if [ ! -e "$policy" ] || ours; then
  printf '#!/bin/sh\n%s\nexit 101\n' "$policy_mark" >"$policy"
  chmod 755 "$policy"
fi

lock_wait=(-o DPkg::Lock::Timeout=900)
echo "Installing: ${missing[*]}"
# The package lists have a lock of their own, which the timeout may not cover:
# while another update holds it, wait and try again.
output=$(mktemp)
for attempt in $(seq 1 90); do
  if apt-get "${lock_wait[@]}" update 2>&1 | tee "$output"; then
    grep -q '^E:' "$output" || break
  fi
  if ! grep -qi 'lock' "$output" || [ "$attempt" -eq 90 ]; then exit 1; fi
  echo "install-deps.sh: the package lists are locked; trying again in 10 s" >&2
  sleep 10
done
DEBIAN_FRONTEND=noninteractive apt-get "${lock_wait[@]}" install -y \
  --no-install-recommends "${missing[@]}"

# What the install enabled is disabled again; a unit or script enabled
# before (a service the system already runs) stays as it is.
new_since() { boot_links | sort | comm -13 "$before" - | grep "^$1" | started_by; }
mapfile -t new_units < <(new_since /etc/systemd/ | comm -23 - <(grep ^/etc/systemd/ "$before" | started_by))
if [ ${#new_units[@]} -gt 0 ] && command -v systemctl >/dev/null; then
  echo "install-deps.sh: disabling what the install enabled: ${new_units[*]}"
  # It disables the unit's init script too.
  systemctl disable "${new_units[@]}"
fi
mapfile -t new_scripts < <(new_since /etc/rc | comm -23 - <(grep ^/etc/rc "$before" | started_by))
for script in "${new_scripts[@]}"; do
  echo "install-deps.sh: disabling the init script the install enabled: $script"
  update-rc.d "$script" disable
done
