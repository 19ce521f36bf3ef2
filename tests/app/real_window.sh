#!/bin/sh
# The product in a real window: under an Xvfb server (with openbox when it is
# installed) veldrin shows "Veldrin1.0版本" at 700 x 450, centred on a
# 1024 x 768 screen, and Esc ends it with status 0. Exits 77 (skipped) when
# Xvfb or xdotool is missing. Real time is used only to wait for the server
# and the program.
#
#   real_window.sh VELDRIN
veldrin=$1
command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1 || { echo "Xvfb or xdotool is missing"; exit 77; }

n=190
while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
export DISPLAY=:$n
unset ONDRA_SCALE GDK_SCALE
xvfb=""; wm=""; app=""
cleanup() {
  # SIGTERM lets the server remove its lock file; wait until it has.
  for p in $app $wm $xvfb; do kill "$p" 2>/dev/null; done
  for p in $app $wm $xvfb; do wait "$p" 2>/dev/null; done
}
trap cleanup EXIT
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp 2>/dev/null &
xvfb=$!
i=0
while [ ! -e /tmp/.X11-unix/X$n ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
if command -v openbox >/dev/null 2>&1; then
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 0.5
fi

"$veldrin" &
app=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$app" 2>/dev/null | head -n 1)
[ -n "$window" ] || { echo "no window appeared"; exit 1; }

fail=0
name=$(xdotool getwindowname "$window")
[ "$name" = "Veldrin1.0版本" ] || { echo "title: $name"; fail=1; }
# A window manager that is still starting may adopt the window a moment after
# it appears; read the geometry until it settles.
i=0
while :; do
  geometry=$(xdotool getwindowgeometry "$window")
  echo "$geometry" | grep -q "Geometry: 700x450" && echo "$geometry" | grep -q "Position: 162,159" && break
  [ $i -ge 50 ] && break
  sleep 0.1
  i=$((i + 1))
done
echo "$geometry" | grep -q "Geometry: 700x450" || { echo "$geometry"; fail=1; }
echo "$geometry" | grep -q "Position: 162,159" || { echo "not centred: $geometry"; fail=1; }

xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool key Escape
i=0
while kill -0 "$app" 2>/dev/null && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
if kill -0 "$app" 2>/dev/null; then
  echo "Esc did not end the program"
  exit 1
fi
wait "$app"
status=$?
app=""
[ "$status" -eq 0 ] || { echo "exit status $status"; fail=1; }
if [ $fail -ne 0 ]; then echo "0 passed, 1 failed"; exit 1; fi
echo "1 passed, 0 failed"
