#!/bin/sh
# A popup on Wayland: a right click in the first edit box opens its context
# menu as an xdg_popup at the pointer (its top-left corner just below and
# right of it); Esc closes it, and so does a click outside the window.
#
#   wl_popup.sh VELDRIN WL-TEST-INPUT
veldrin=$1
input=$2
. "$(dirname "$0")/sway_session.sh"

start_app
[ -n "$window" ] || exit 1
fail=0
# The first edit box is at 340..450, 190..220 of the window.
x=$((wx + 360)); y=$((wy + 205))
grim -t ppm "$work/before.ppm"
"$input" pointer move $x $y sleep 50 click right
# The menu shows when the compositor has drawn it: look for it a few times.
i=0
while :; do
  sleep 0.2
  grim -t ppm "$work/after.ppm"
  # Inside the menu, a little right of and below the pointer, the menu's grey
  # face replaces the edit box's white; above and left of the pointer the
  # window is as it was.
  inside=$(pixel "$work/after.ppm" $((x + 30)) $((y + 8)))
  [ "$inside" != "$(pixel "$work/before.ppm" $((x + 30)) $((y + 8)))" ] && break
  [ $i -ge 25 ] && break
  i=$((i + 1))
done
echo "pointer at $x,$y; inside the menu: $inside"
before=$(pixel "$work/before.ppm" $((x + 30)) $((y + 8)))
[ "$inside" != "$before" ] || { echo "no menu below and right of the pointer"; fail=1; }
outside=$(pixel "$work/after.ppm" $((x - 3)) $((y - 3)))
[ "$outside" = "$(pixel "$work/before.ppm" $((x - 3)) $((y - 3)))" ] || { echo "the menu is not at the pointer ($outside above-left)"; fail=1; }
# The menu's top-left corner is at the pointer: its border starts within
# two pixels of it.
corner=""
for d in 0 1 2; do
  [ "$(pixel "$work/after.ppm" $((x + d + 1)) $((y + 15)))" != "$(pixel "$work/before.ppm" $((x + d + 1)) $((y + 15)))" ] && corner=$d && break
done
[ -n "$corner" ] || { echo "the menu's left edge is not at the pointer"; fail=1; }
grim -g "$((x - 20)),$((y - 20)) 200x200" "${WL_TEST_SHOTS:-$work}/popup.png"
key -P Escape -s 80 -p Escape
sleep 0.3
kill -0 "$app" 2>/dev/null || { echo "Esc on the menu ended the program"; fail=1; }
# menu_shown: whether the menu shows (looked for a few times).
menu_shown() {
  i=0
  while :; do
    sleep 0.2
    grim -t ppm "$work/now.ppm"
    now=$(pixel "$work/now.ppm" $((x + 30)) $((y + 8)))
    if [ "$now" != "$before" ]; then [ "$1" = yes ] && return 0; else [ "$1" = no ] && return 0; fi
    [ $i -ge 25 ] && return 1
    i=$((i + 1))
  done
}
menu_shown no || { echo "Esc did not close the menu"; fail=1; }
# Opened again, a click outside the program's window dismisses it (the
# compositor ends the menu's grab), and the program goes on.
"$input" pointer move $x $y sleep 50 click right
menu_shown yes || { echo "the menu did not open again"; fail=1; }
"$input" pointer move 20 20 sleep 50 click left
menu_shown no || { echo "a click elsewhere did not close the menu"; fail=1; }
kill -0 "$app" 2>/dev/null || { echo "the click elsewhere ended the program"; fail=1; }
key -P Escape -s 80 -p Escape
ends_clean
report
