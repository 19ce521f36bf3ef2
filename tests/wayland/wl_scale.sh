#!/bin/sh
# The window at an output scale of 2: drawn at 1400 x 900 device pixels (its
# 700 x 450 at twice the resolution), not as a doubling of the 1x drawing
# (text and frames have detail finer than 2 x 2 blocks), and clicks still
# land on the right control (a quit button ends it).
#
#   wl_scale.sh VELDRIN WL-TEST-INPUT
veldrin=$1
input=$2
output_size=2048x1536
output_scale=2
. "$(dirname "$0")/sway_session.sh"
export WL_TEST_EXTENT="2048 1536"

start_app
[ -n "$window" ] || exit 1
fail=0
set -- $window
[ "$3 $4" = "700 450" ] || { echo "the window is $3 x $4 logical pixels, not 700 x 450"; fail=1; }
# grim takes the output at its scale: device pixels.
sleep 0.5
grim -t ppm -g "$wx,$wy 700x450" "$work/window.ppm"
[ -n "$WL_TEST_SHOTS" ] && grim -g "$wx,$wy 700x450" "$WL_TEST_SHOTS/scale2.png"
python3 - "$work/window.ppm" <<'PY' || fail=1
import sys, ppm
w, h, px = ppm.read(sys.argv[1])
if (w, h) != (1400, 900):
    print("the screenshot of the window is %d x %d, not 1400 x 900" % (w, h)); sys.exit(1)
def at(x, y):
    k = (y * w + x) * 3
    return px[k:k + 3]
# The drawing fills the window: its frame's outer edge at the bottom right,
# the caption's blue near its right end, the black page background at the
# bottom left (a 1x drawing in the corner of a 2x window leaves them bare).
def near(p, rgb, tol=40): return all(abs(p[k] - rgb[k]) <= tol for k in range(3))
checks = [((1398, 898), (64, 64, 64), "the frame's bottom-right corner"),
          ((1300, 20), (166, 202, 240), "the caption's light end"),
          ((40, 860), (0, 0, 0), "the page's black background at the bottom left")]
bad = [what for (x, y), rgb, what in checks if not near(at(x, y), rgb)]
for (x, y), rgb, what in checks: print(what, tuple(at(x, y)))
if bad:
    print("not drawn at 2x:", ", ".join(bad)); sys.exit(1)
# Over the page's heading and labels, 2 x 2 blocks that are not one colour:
# a doubled 1x drawing has none.
mixed = 0
for y in range(200, 620, 2):
    for x in range(260, 1140, 2):
        a = at(x, y)
        if at(x + 1, y) != a or at(x, y + 1) != a or at(x + 1, y + 1) != a: mixed += 1
print("2 x 2 blocks with detail:", mixed)
sys.exit(0 if mixed > 200 else 1)
PY
"$input" pointer move $(( (wx + 422) * 2 )) $(( (wy + 337) * 2 )) sleep 50 click left
ends_clean "the quit button at scale 2"
report
