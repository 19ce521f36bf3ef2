#!/bin/sh
# window_class.sh VELDRIN CLASS
# In the real-window session (x_session.sh) the program's window carries
# WM_CLASS "CLASS", the class the desktop entry's StartupWMClass names. Exits
# 77 (skipped) when a tool (xprop among them) is missing.
veldrin=$1 class=$2
tools=xprop
. "$(dirname "$0")/../app/x_session.sh"
unset SDL_VIDEO_X11_WMCLASS SDL_VIDEODRIVER

start_app
[ -n "$window" ] || { echo "no window appeared"; exit 1; }
got=$(xprop -id "$window" WM_CLASS)
echo "$got"
# WM_CLASS(STRING) = "instance", "class"
case "$got" in
  *", \"$class\"") exit 0 ;;
  *) echo "the window's class is not \"$class\""; exit 1 ;;
esac
