#!/bin/sh
# The product magnified (GDK_SCALE=2) in a real window on a 1024 x 768 screen,
# under its own Xvfb server with openbox (x_session.sh): the 1400 x 900 window
# is larger than the screen, and is placed with its title bar on the screen
# (top-left at 0,0) instead of centred off the top; Esc still ends it cleanly.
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
xdotool keydown Escape
sleep 0.08
xdotool keyup Escape
i=0
while kill -0 "$app" 2>/dev/null && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
kill -0 "$app" 2>/dev/null && fail "Esc did not end the program"
wait "$app"
status=$?
app=""
[ "$status" -eq 0 ] || fail "exit status $status"
[ -s "$work/stderr" ] && fail "stderr: $(head -c 300 "$work/stderr")"
echo "1 passed, 0 failed"
