#!/bin/sh
# The window demo under sway, for what the wizard does not show: a window's
# shape (what lies outside it shows through and gives the window no pointer
# event), the compose key, wheel notches, minimising (and a click bringing the
# window back where the compositor kept it on screen), and a program bringing
# its own window forward through xdg-activation.
#
#   wl_window.sh ONDRA-WINDOW-DEMO WL-TEST-INPUT
veldrin=$1
input=$2
extra_config="focus_on_window_activation focus"
. "$(dirname "$0")/sway_session.sh"

fail=0
# said FILE LINE: waits (5 s at most) for LINE in the demo's output FILE.
said() {
  i=0
  while ! grep -qx "$2" "$1" && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
  grep -qx "$2" "$1" || { echo "no '$2' from $(basename "$1"): $(tr '\n' ',' <"$1")"; fail=1; }
}
# demo FILE [ARGS]: starts a demo writing to FILE; sets $demo, $wx and $wy.
demo() {
  out=$1; shift
  : >"$out"
  "$veldrin" "$@" >"$out" 2>"$out.log" &
  demo=$!
  i=0
  while ! grep -qx ready "$out" && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
  sleep 0.3
  set -- $(window_of "$demo")
  wx=$1; wy=$2
}

# A hole in the shaped window over the left half of its button: the desktop
# shows through it and the window is given no pointer event there (sway keeps
# such a click to itself rather than handing it to a window below); beside
# the hole the button takes the click.
WAYLAND_DEBUG=client demo "$work/shaped" --shape
shaped=$demo
"$input" pointer move $((wx + 40)) $((wy + 153)) sleep 300 move $((wx + 41)) $((wy + 153)) sleep 100 click left sleep 300
grim -t ppm -g "$wx,$wy 420x220" "$work/shaped.ppm"
set -- $(pixel "$work/shaped.ppm" 40 153)
[ "$1 $2 $3" = "$(pixel "$work/shaped.ppm" 5 215)" ] && { echo "the hole shows the window's own face ($*)"; fail=1; }
grep -q "wl_pointer@[0-9]*\.\(enter\|button\)" "$work/shaped.log" && { echo "the shaped window took the pointer in its hole"; fail=1; }
"$input" pointer move $((wx + 100)) $((wy + 153)) sleep 300 move $((wx + 101)) $((wy + 153)) sleep 100 click left
said "$work/shaped" click
key -k Escape
kill $shaped
wait $shaped 2>/dev/null

# One plain window from here on.
WAYLAND_DEBUG=client demo "$work/one"
one=$demo
app=$one
click 100 108
said "$work/one" focus
# Compose: Multi_key ' e is é, two GBK bytes.
key -k Multi_key -k apostrophe -k e
said "$work/one" "char A8"
said "$work/one" "char A6"
# Wheel notches: two down, one up.
"$input" pointer move $((wx + 200)) $((wy + 60)) sleep 50 wheel 2 sleep 100 wheel -1
said "$work/one" "wheel -240"
said "$work/one" "wheel 120"
# F2 opens a second window, which the compositor focuses; F3 there brings the
# first one forward again, and typing goes to it.
key -k F2
said "$work/one" "active other"
key -k F3
said "$work/one" "active main"
key z
said "$work/one" "char 7A"
# The caption's minimise button asks the compositor to minimise; sway keeps
# the window on screen, and a click on it brings it back.
click 378 9
said "$work/one" minimized
grep -q "xdg_toplevel@[0-9]*\.set_minimized()" "$work/one.log" || { echo "no set_minimized request was sent"; fail=1; }
click 100 108
said "$work/one" restored
key y
said "$work/one" "char 79"

swaymsg "[pid=$one] kill" >/dev/null
ends_within 10
[ "$status" = 0 ] || { echo "closed by the compositor: exit $status"; fail=1; }
grep -v "^\[[0-9. ]*\] " "$work/one.log" | grep . && fail=1
report
