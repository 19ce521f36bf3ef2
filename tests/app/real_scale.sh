#!/bin/sh
# The product magnified (GDK_SCALE=2) in a real window on a 1024 x 768 screen,
# in the real-window session (x_session.sh): the 1400 x 900 window is larger
# than the screen, and is placed with its title bar on the screen (top-left at
# 0,0) instead of centred off the top; Esc still ends it cleanly.
#
#   real_scale.sh VELDRIN
veldrin=$1
. "$(dirname "$0")/x_session.sh"
export GDK_SCALE=2

fail() {
  echo "$1"
  exit 1
}
start_app
[ -n "$window" ] || fail "no window appeared"
geometry=$(xdotool getwindowgeometry "$window")
echo "$geometry" | grep -q "Geometry: 1400x900" || fail "size: $geometry"
[ "$(position)" = "0,0" ] || fail "not on the screen: $geometry"
press Escape
check_ended "Esc"
[ -z "$problem" ] || fail "$problem"
echo "1 passed, 0 failed"
