#!/bin/sh
# The wizard with Orca itself on X: an X session (Xvfb and openbox), a private
# D-Bus session with the accessibility bus, and Orca (orca_session.sh); keys
# are pressed for real with xdotool. Exits 77 (skipped) when a tool is
# missing or Orca already runs for this user.
#
#   real_orca.sh VELDRIN            the whole test
#   real_orca.sh VELDRIN inner WORK (itself, inside the private D-Bus session)
veldrin=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/orca_session.sh"

if [ "$2" != inner ]; then
  . "$here/../app/x_session.sh"
  orca_check
  dbus-run-session -- sh "$0" "$veldrin" inner "$work"
  exit $?
fi

# ---- inside the private D-Bus session
work=$3
app=""
orca_start

# press KEY...: the keys down in order, then up in reverse, as a hand does.
press() {
  for k in "$@"; do xdotool keydown "$k"; sleep 0.03; done
  up=""
  for k in "$@"; do up="$k $up"; done
  for k in $up; do xdotool keyup "$k"; sleep 0.03; done
}

mark
"$veldrin" 2>"$work/stderr" &
app=$!
# The program's window is its visible one larger than one pixel (its hidden
# tip window carries the same pid); a search that fails because another window
# went away meanwhile is simply asked again, and activation is polled rather
# than waited on with --sync.
window=""
found_window() {
  for w in $(xdotool search --onlyvisible --pid "$app" 2>/dev/null); do
    g=$(xdotool getwindowgeometry "$w" 2>/dev/null | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
    set -- $g
    if [ "${1:-0}" -gt 1 ] && [ "${2:-0}" -gt 1 ]; then window=$w; return 0; fi
  done
  return 1
}
within 300 found_window || { echo "no window"; exit 1; }
active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]; }
within 50 active || xdotool windowactivate "$window" >/dev/null 2>&1
within 100 active || { echo "the window was never activated"; exit 1; }

walk_wizard
