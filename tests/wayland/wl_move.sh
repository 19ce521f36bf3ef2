#!/bin/sh
# A drag on the title bar hands the move to the compositor, which moves the
# window by the pointer's way from where the drag passed the drag threshold
# (the move starts there), several times over; clicks land on the right
# control wherever the window went (a quit button then ends the program).
#
#   wl_move.sh VELDRIN WL-TEST-INPUT
veldrin=$1
input=$2
. "$(dirname "$0")/sway_session.sh"

start_app
[ -n "$window" ] || exit 1
fail=0
for way in "-110 40" "60 -30" "150 120"; do
  set -- $way
  dx=$1; dy=$2
  "$input" pointer move $((wx + 300)) $((wy + 8)) sleep 50 press left sleep 50 \
    move $((wx + 305)) $((wy + 13)) sleep 50 move $((wx + 300 + dx)) $((wy + 8 + dy)) sleep 50 release left
  want="$((wx + dx - 5)) $((wy + dy - 5)) 700 450"
  i=0
  while [ "$(window_of "$app")" != "$want" ] && [ $i -lt 20 ]; do sleep 0.1; i=$((i + 1)); done
  got=$(window_of "$app")
  [ "$got" = "$want" ] || { echo "dragged by $dx,$dy: the window is at $got, not $want"; fail=1; }
  set -- $got
  wx=$1; wy=$2
done
click 422 337
ends_clean "the quit button after the moves"
report
