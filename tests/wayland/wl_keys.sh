#!/bin/sh
# Keys on Wayland as a keyboard gives them, read back through the clipboard:
# a held key repeats at the compositor's rate (25 a second after 600 ms), and
# Shift+Tab (the Shift key and the modifier both, as a real keyboard sends
# them) moves the focus back to the previous edit box.
#
#   wl_keys.sh VELDRIN WL-TEST-INPUT
veldrin=$1
input=$2
tools="wl-paste"
. "$(dirname "$0")/sway_session.sh"

start_app
[ -n "$window" ] || exit 1
fail=0
# contents: the focused edit box's text, through a selection and Ctrl+C.
contents() {
  key -P Shift_L -M shift -k Home -m shift -p Shift_L
  key -P Control_L -M ctrl -k c -m ctrl -p Control_L
  sleep 0.3
  timeout 5 wl-paste -n 2>/dev/null
  key -k End
}

click 360 205
key -P x -s 1500 -p x
held=$(contents)
n=${#held}
# 1.5 s held: the first x, then about 22 repeats; a loaded machine may drop some.
[ "$n" -ge 8 ] && [ "$n" -le 40 ] || { echo "a key held for 1.5 s typed '$held' ($n characters)"; fail=1; }
[ "$held" = "$(printf '%*s' "$n" '' | tr ' ' x)" ] || { echo "the held key typed '$held'"; fail=1; }

click 360 236
key b
key -P Shift_L -M shift -k Tab -m shift -p Shift_L
key a
back=$(contents)
[ "$back" = "${held}a" ] || { echo "after Shift+Tab the first box holds '$back', not '${held}a'"; fail=1; }

key -P Escape -s 80 -p Escape
ends_clean
report
