#!/usr/bin/env bash
# Installs the Debian packages a task needs, asking apt-get only for the ones
# that are missing.
#
#   install-deps.sh [GROUP...]     GROUP: run (the default), test, bench, fuzz, package
#
#   run      building and running the program (with the screen readers' bridge)
#   test     the test suite: GoogleTest, an X server for the real-window tests,
#            headless Wayland compositors (sway with XWayland, weston, KWin) with their tools,
#            and the desktop's validators for the installation test, and the
#            accessibility bus with a client and Orca (with speech-dispatcher)
#            for the screen-reader tests
#   bench    the benchmarks and the libraries they measure against
#   fuzz     clang and its libFuzzer runtime
#   package  building and checking the Debian package (make deb)
set -euo pipefail

declare -A groups=(
  [run]="build-essential cmake pkg-config libsdl2-dev libfreetype-dev libfontconfig-dev libpng-dev
         libjpeg-dev zlib1g-dev xfonts-wqy fonts-arphic-uming fonts-wqy-zenhei libatk1.0-dev libatk-bridge2.0-dev
         libwayland-dev libwayland-bin wayland-protocols libxkbcommon-dev"
  [test]="libgtest-dev libgmock-dev xvfb openbox xdotool wmctrl x11-utils xclip desktop-file-utils appstream
          at-spi2-core python3-pyatspi dbus sway grim wtype wl-clipboard weston python3
          kwin-wayland plasma-wayland-protocols python3-gi
          orca speech-dispatcher procps xwayland x11-xserver-utils x11-xkb-utils"
  [bench]="libbenchmark-dev libgif-dev libstb-dev xvfb"
  [fuzz]="clang libclang-rt-14-dev"
  [package]="dpkg-dev debhelper fakeroot lintian desktop-file-utils appstream"
)

# Installed without their recommended packages: kwin-wayland recommends the
# whole Plasma desktop, which the tests do not need.
no_recommends=" kwin-wayland "

[ $# -gt 0 ] || set -- run
packages=()
for group in "$@"; do
  if [ -z "${groups[$group]+set}" ]; then
    echo "install-deps.sh: unknown group '$group' (run, test, bench, fuzz, package)" >&2
    exit 2
  fi
  read -r -a list <<<"${groups[$group]//$'\n'/ }"
  packages+=("${list[@]}")
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    [[ " ${missing[*]} " == *" $p "* ]] || missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing the missing Debian packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  apt_get=(apt-get)
elif command -v sudo >/dev/null 2>&1; then
  apt_get=(sudo apt-get)
else
  echo "please install them as root:" >&2
  echo "  apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# apt's own progress is shown: a first install can take minutes.
if ! "${apt_get[@]}" update; then
  echo "install-deps.sh: 'apt-get update' failed; check the network and the sources in /etc/apt" >&2
  exit 1
fi
plain=() bare=()
for p in "${missing[@]}"; do
  if [[ "$no_recommends" == *" $p "* ]]; then bare+=("$p"); else plain+=("$p"); fi
done
[ ${#plain[@]} -eq 0 ] || "${apt_get[@]}" install -y "${plain[@]}"
[ ${#bare[@]} -eq 0 ] || "${apt_get[@]}" install -y --no-install-recommends "${bare[@]}"
