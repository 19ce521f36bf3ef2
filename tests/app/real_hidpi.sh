#!/bin/sh
# The product at device scales in a real window, under its own Xvfb server
# with openbox (x_session.sh) on a 1920 x 1200 screen:
#  - ONDRA_SCALE=1.5 gives a 1050 x 675 window (700 x 450 logical);
#  - with nothing in the environment, Xft.dpi: 192 in the root window's
#    resource database (what an X11 desktop at 200 % publishes) gives 1400 x 900;
#  - a real click at the device centre of the second entry, after one in the
#    first, then real key presses, type into the second entry (read back as
#    the X primary selection after selecting it with Shift+Home), three times
#    each at 1.5 and at 2.
#
#   real_hidpi.sh VELDRIN
veldrin=$1
screen=1920x1200x24
tools="xrdb xclip"
. "$(dirname "$0")/x_session.sh"

fail() {
  echo "$1"
  exit 1
}
# size: the window's "WxH".
size() {
  xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*x[0-9]*\).*/\1/p'
}
# near W H: the window is W x H within a pixel.
near() {
  s=$(size)
  w=${s%x*} h=${s#*x}
  [ $((w - $1)) -ge -1 ] && [ $((w - $1)) -le 1 ] && [ $((h - $2)) -ge -1 ] && [ $((h - $2)) -le 1 ]
}
press() {
  xdotool keydown "$1"
  sleep 0.05
  xdotool keyup "$1"
  sleep 0.05
}
typed() {
  for k in "$@"; do press "$k"; done
}
# click X Y: a real press and release at logical window point X, Y, at the
# device centre of that logical pixel's span at scale $scale.
click() {
  pos=$(position)
  dx=$(awk -v v="$1" -v s="$scale" 'BEGIN { a = int(v * s + 0.5); b = int((v + 1) * s + 0.5); print int((a + b) / 2) }')
  dy=$(awk -v v="$2" -v s="$scale" 'BEGIN { a = int(v * s + 0.5); b = int((v + 1) * s + 0.5); print int((a + b) / 2) }')
  xdotool mousemove $((${pos%,*} + dx)) $((${pos#*,} + dy))
  sleep 0.05
  xdotool mousedown 1
  sleep 0.05
  xdotool mouseup 1
  sleep 0.1
}
stop_app() {
  press Escape
  i=0
  while kill -0 "$app" 2>/dev/null && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
  kill -0 "$app" 2>/dev/null && fail "Esc did not end the program"
  wait "$app"
  status=$?
  app=""
  [ "$status" -eq 0 ] || fail "exit status $status"
  [ -s "$work/stderr" ] && fail "stderr: $(head -c 300 "$work/stderr")"
  return 0
}
# The second choice's entry: 112 x 32 at 216,144 of the page, whose panel lies
# at 123,77 of the window; the first entry is 32 pixels above it.
entry2_x=$((123 + 216 + 56)) entry2_y=$((77 + 144 + 16))
typing() {
  # The keyboard puts a k into the second entry (the first has the focus at
  # start); each click must then land in that entry to type after the k.
  typed z Tab k
  for run in 1 2 3; do
    click $entry2_x $((entry2_y - 32))
    click $entry2_x $entry2_y
    typed End t w o shift+Home
    sleep 0.1
    got=$(xclip -o -selection primary 2>/dev/null)
    [ "$got" = "ktwo" ] || fail "scale $scale, run $run: the second entry holds '$got'"
    typed End BackSpace BackSpace BackSpace
  done
}

export ONDRA_SCALE=1.5
scale=1.5
start_app
[ -n "$window" ] || fail "no window appeared at ONDRA_SCALE=1.5"
near 1050 675 || fail "ONDRA_SCALE=1.5: $(size), expected 1050x675"
typing
stop_app
unset ONDRA_SCALE

echo "Xft.dpi: 192" | xrdb -load - || fail "xrdb could not set Xft.dpi"
scale=2
start_app
[ -n "$window" ] || fail "no window appeared with Xft.dpi 192"
near 1400 900 || fail "Xft.dpi 192: $(size), expected 1400x900"
typing
stop_app
echo "1 passed, 0 failed"
