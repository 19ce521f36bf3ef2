#!/bin/sh
# The product in a real window, in the real-window session (x_session.sh):
# veldrin shows "Veldrin1.0版本" at 700 x 450, centred on a 1024 x 768 screen,
# and a real Esc press ends it with status 0 and a silent stderr.
#
#   real_window.sh VELDRIN
veldrin=$1
. "$(dirname "$0")/x_session.sh"

start_app
[ -n "$window" ] || { echo "no window appeared"; exit 1; }
fail=0
name=$(xdotool getwindowname "$window")
[ "$name" = "Veldrin1.0版本" ] || { echo "title: $name"; fail=1; }
placed() { xdotool getwindowgeometry "$window" | tr '\n' ' ' | grep -q "Position: 162,159 .*Geometry: 700x450"; }
poll placed || { echo "not 700 x 450 centred: $(xdotool getwindowgeometry "$window" | tr '\n' ' ')"; fail=1; }
press Escape
check_ended "Esc"
[ -z "$problem" ] || { echo "$problem"; fail=1; }
if [ $fail -ne 0 ]; then echo "0 passed, 1 failed"; exit 1; fi
echo "1 passed, 0 failed"
