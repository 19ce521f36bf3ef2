#!/bin/sh
# window_class.sh VELDRIN CLASS
# Under an Xvfb server the program's window carries WM_CLASS "CLASS", the
# class the desktop entry's StartupWMClass names. Exits 77 (skipped) when
# Xvfb, xdotool or xprop is missing. Real time is used only to wait for the
# server and the program.
veldrin=$1 class=$2
for tool in Xvfb xdotool xprop; do
  command -v $tool >/dev/null 2>&1 || { echo "$tool is missing"; exit 77; }
done

n=230
while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
export DISPLAY=:$n
unset SDL_VIDEO_X11_WMCLASS SDL_VIDEODRIVER
xvfb="" app=""
cleanup() {
  # SIGTERM lets the server remove its lock file; wait until it has.
  for p in $app $xvfb; do kill "$p" 2>/dev/null; done
  for p in $app $xvfb; do wait "$p" 2>/dev/null; done
}
trap cleanup EXIT
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp 2>/dev/null &
xvfb=$!
i=0
while [ ! -e /tmp/.X11-unix/X$n ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done

"$veldrin" &
app=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$app" 2>/dev/null | head -n 1)
[ -n "$window" ] || { echo "no window appeared"; exit 1; }
got=$(xprop -id "$window" WM_CLASS)
echo "$got"
# WM_CLASS(STRING) = "instance", "class"
case "$got" in
  *", \"$class\"") exit 0 ;;
  *) echo "the window's class is not \"$class\""; exit 1 ;;
esac
