#!/bin/sh
# Moving the product's window by its title bar in a real window, in the
# real-window session (x_session.sh), each action often enough to catch a
# race: a quick click on the title bar (press and release back to back) leaves
# the window where it is and not stuck to the pointer; a drag moves it by the
# pointer's way; and a button still answers its first click after a drag.
#
#   real_move.sh VELDRIN [RUNS]
veldrin=$1
runs=${2:-8}
. "$(dirname "$0")/x_session.sh"

fail() {
  echo "$1"
  exit 1
}
at() { [ "$(position)" = "$1" ]; }
start_app
[ -n "$window" ] || fail "no window appeared"
k=0
while [ $k -lt "$runs" ]; do
  before=$(position)
  bx=${before%,*}; by=${before#*,}
  # A point of the title bar.
  x=$((bx + 300)); y=$((by + 10))
  # A quick click, then the pointer goes elsewhere: nothing may follow it.
  # (Nothing to wait for: the time is what a wrong move would need, and long
  # enough that the next press is not a double click.)
  xdotool mousemove $x $y click 1
  xdotool mousemove $((x + 60)) $((y + 40))
  sleep 0.6
  at "$before" || fail "run $k: a quick click moved the window from $before to $(position)"
  # A drag by (-40, 30) in steps, the button held.
  xdotool mousemove $x $y mousedown 1
  sleep 0.05
  for step in 1 2 3 4; do
    xdotool mousemove $((x - 10 * step)) $((y + 8 * step - 2))
    sleep 0.05
  done
  xdotool mousemove $((x - 40)) $((y + 30))
  sleep 0.1
  xdotool mouseup 1
  want="$((bx - 40)),$((by + 30))"
  poll at "$want" || fail "run $k: a drag moved the window from $before to $(position), not $want"
  # Moving on after the release leaves it there.
  xdotool mousemove $((x + 100)) $((y + 100))
  sleep 0.3
  at "$want" || fail "run $k: the window followed the pointer after the release"
  # Back where it was, for the next run.
  xdotool mousemove $((x - 40)) $((y + 30)) mousedown 1
  sleep 0.05
  xdotool mousemove $((x - 20)) $((y + 15))
  sleep 0.05
  xdotool mousemove $x $y
  sleep 0.1
  xdotool mouseup 1
  poll at "$before" || fail "run $k: the drag back left the window at $(position)"
  sleep 0.3
  k=$((k + 1))
done
# After all the drags the first click on a button still counts: "放弃选择"
# ends the program.
pos=$(position)
wx=${pos%,*}; wy=${pos#*,}
click_at 422 337
check_ended "the quit button after the drags"
[ -z "$problem" ] || fail "$problem"
echo "$runs passed, 0 failed"
