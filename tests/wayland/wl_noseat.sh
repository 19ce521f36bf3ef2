#!/bin/sh
# A compositor without a seat (weston's headless backend has no input
# devices): the program starts and its window shows, as weston's own
# screenshooter sees it, with nothing on stderr. Exits 77 (skipped) when
# weston is missing.
#
#   wl_noseat.sh VELDRIN
veldrin=$1
for tool in weston weston-screenshooter python3; do
  command -v $tool >/dev/null 2>&1 || { echo "$tool is missing (Debian package weston)"; exit 77; }
done
unset ONDRA_SCALE GDK_SCALE DISPLAY WAYLAND_DISPLAY ONDRA_BACKEND
export PYTHONPATH="$(cd "$(dirname "$0")" && pwd)${PYTHONPATH:+:$PYTHONPATH}"
export PYTHONDONTWRITEBYTECODE=1
. "$(dirname "$0")/app_ends.sh"
[ -n "$LSAN_OPTIONS" ] && export LSAN_OPTIONS="$LSAN_OPTIONS:print_suppressions=0"
work=$(mktemp -d)
chmod 0700 "$work"
weston=""; app=""
stop() {
  stop_processes $app $weston
  rm -rf "$work"
}
trap stop EXIT
trap 'exit 1' INT TERM HUP
export XDG_RUNTIME_DIR="$work"
# --debug lets any client take screenshots.
weston --backend=headless-backend.so --use-pixman --socket=wl-test --idle-time=0 --width=1024 --height=768 \
  --debug >"$work/weston.log" 2>&1 &
weston=$!
i=0
while [ ! -S "$work/wl-test" ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i + 1)); done
[ -S "$work/wl-test" ] || { echo "weston did not start: $(tail -n 3 "$work/weston.log" | tr '\n' ' ')"; exit 1; }
export WAYLAND_DISPLAY=wl-test

"$veldrin" 2>"$work/stderr" &
app=$!
# The window shows when the screenshot holds its caption: the dark blue of
# the classic active caption's left end over a run of pixels.
shown=""
i=0
while [ -z "$shown" ] && [ $i -lt 20 ]; do
  kill -0 "$app" 2>/dev/null || break
  sleep 0.25
  rm -f "$work"/wayland-screenshot-*.png
  (cd "$work" && timeout 5 weston-screenshooter >/dev/null 2>&1)
  shot=$(ls "$work"/wayland-screenshot-*.png 2>/dev/null | head -n 1)
  [ -n "$shot" ] && python3 - "$shot" <<'PY' && shown=yes
import sys, ppm
w, h, px = ppm.read_png(sys.argv[1])
# The caption's dark blue start: a run of pixels on one row.
for y in range(h):
    run = 0
    for k in range(y * w * 3, (y + 1) * w * 3, 3):
        r, g, b = px[k:k + 3]
        run = run + 1 if abs(r - 10) <= 8 and abs(g - 36) <= 8 and abs(b - 106) <= 8 else 0
        if run >= 25: sys.exit(0)
sys.exit(1)
PY
  i=$((i + 1))
done
fail=0
[ -n "$shown" ] || { echo "the window did not show; stderr: $(head -c 300 "$work/stderr")"; fail=1; }
kill -0 "$app" 2>/dev/null || { echo "the program ended; stderr: $(head -c 300 "$work/stderr")"; fail=1; }
[ -s "$work/stderr" ] && { echo "stderr: $(head -c 300 "$work/stderr")"; fail=1; }
report
