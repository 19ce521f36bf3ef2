#!/bin/sh
# The wizard with Orca itself on a Wayland desktop: a private D-Bus session
# with the accessibility bus, a headless sway serving X clients as well
# (XWayland; Orca 43 needs an X display for its keyboard map), and Orca
# (orca_session.sh). The program is a Wayland client. Keys come from a
# virtual keyboard with a desktop's keymap (wl-test-input keys), so Orca
# gets them only through the program's bridge, with the key codes of a real
# keyboard. The output is a HiDPI one (scale 2, 1024 x 768 logical pixels),
# so that what Orca reads by place (flat review) is read at a scale; the
# walk passes at scale 1 too (output_scale=1 output_size=1024x768). Exits 77
# (skipped) when a tool is missing or Orca already runs for this user.
#
#   real_orca_wayland.sh VELDRIN WL-TEST-INPUT
veldrin=$1
input=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/orca_session.sh"

if [ "$3" != inner ]; then
  orca_check
  dbus-run-session -- sh "$0" "$veldrin" "$input" inner
  exit $?
fi

# ---- inside the private D-Bus session
xwayland=1
output_scale=${output_scale:-2}
output_size=${output_size:-2048x1536}
wayland_tests=$here/../wayland
. "$wayland_tests/sway_session.sh"
# As on a desktop's Wayland session, X clients find the X display; the
# program still takes the Wayland one (start_app finds only a Wayland
# client's window: one with an app id).
export DISPLAY="$xdisplay"
orca_start

# press KEY...: the keys down in order, then up in reverse, in one virtual
# keyboard's life.
press() {
  steps=""
  up=""
  for k in "$@"; do
    steps="$steps down $k sleep 30"
    up="up $k sleep 30 $up"
  done
  "$input" keys $steps $up
}

mark
start_app
[ -n "$window" ] || exit 1
walk_wizard
