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
[ -n "$LSAN_OPTIONS" ] && export LSAN_OPTIONS="$LSAN_OPTIONS:print_suppressions=0"
work=$(mktemp -d)
chmod 0700 "$work"
weston=""; app=""
stop() {
  for p in $app $weston; do kill "$p" 2>/dev/null; done
  for p in $app $weston; do wait "$p" 2>/dev/null; done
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
import sys, zlib, struct
data = open(sys.argv[1], "rb").read()
pos, idat, w, h = 8, b"", 0, 0
while pos < len(data):
    n, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    if kind == b"IHDR": w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
    if kind == b"IDAT": idat += body
    pos += 12 + n
raw = zlib.decompress(idat)
bpp = {2: 3, 6: 4}[ctype]
stride = w * bpp
rows, prev = [], bytearray(stride)
i = 0
for y in range(h):
    f = raw[i]; line = bytearray(raw[i + 1:i + 1 + stride]); i += 1 + stride
    for x in range(stride):
        a = line[x - bpp] if x >= bpp else 0
        b = prev[x]; c = prev[x - bpp] if x >= bpp else 0
        if f == 1: line[x] = (line[x] + a) & 255
        elif f == 2: line[x] = (line[x] + b) & 255
        elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(line); prev = line
# The caption's dark blue start: a run of pixels on one row.
for line in rows:
    run = 0
    for x in range(0, stride, bpp):
        r, g, b = line[x], line[x + 1], line[x + 2]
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
[ $fail -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $fail
