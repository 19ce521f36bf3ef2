#!/bin/sh
# The window under KWin at a fractional output scale (one KWin per scale),
# where the compositor asks for the scale through wp_fractional_scale_v1:
#  - the window is 700 x 450 logical pixels and drawn at device resolution:
#    on screen it is, pixel for pixel, what the headless backend draws at the
#    same scale (veldrin-drive --scale), so its buffer is device-sized and
#    shown one to one through the viewport, neither an upscale nor cut;
#  - clicks land on the control drawn under the pointer on either side of a
#    device edge: next to the edge between the first step's "进行下一步" and
#    "放弃选择", the first opens its message box (the entries are empty),
#    which the compositor then closes, and the second ends the program with
#    status 0.
#
#   wl_kwin_scale.sh SCALE VELDRIN WL-TEST-INPUT VELDRIN-DRIVE
#   (WL_TEST_FAKE_INPUT=1: wl-test-input speaks KWin's fake input)
scale=$1
veldrin=$2
input=$3
drive=$4
. "$(dirname "$0")/kwin_session.sh"

fail=0
start_app
[ -n "$window" ] || exit 1
set -- $window
[ "$3 $4" = "700 450" ] || { echo "the window is $3 x $4 logical pixels, not 700 x 450"; fail=1; }
# At 96, 96 the window's corner is a whole device pixel at every eighth.
place "$app" 96 96
[ "$(windows_of "$app" | head -n 1)" = "96 96 700 450" ] || { echo "the window did not move to 96, 96"; exit 1; }

# The headless drawing at this scale, and the screen.
printf 'shot %s\nclick 按钮2\n' "$work/headless.png" >"$work/headless.script"
"$drive" --scale "$scale" "$work/headless.script" >"$work/drive.log" 2>&1 ||
  { echo "veldrin-drive: $(cat "$work/drive.log")"; exit 1; }
sleep 0.5
shot "$work/screen.png"
$python - "$scale" "$work/screen.png" "$work/headless.png" "${WL_TEST_SHOTS:-}" <<'PY' || fail=1
import sys, ppm
scale = float(sys.argv[1])
screen = ppm.read_png(sys.argv[2])
w, h, want = ppm.read_png(sys.argv[3])
def device(v): return int(v * scale + 0.5)
print("screen %d x %d, window %d x %d device pixels" % (screen[0], screen[1], w, h))
if (screen[0], screen[1]) != (device(1280), device(800)):
    print("the screen is not 1280 x 800 at %s" % scale); sys.exit(1)
if (w, h) != (device(700), device(450)):
    print("the headless drawing is not 700 x 450 at %s" % scale); sys.exit(1)
x0 = y0 = device(96)
_, _, got = ppm.crop(screen, x0, y0, w, h)
if sys.argv[4]:
    ppm.write_png("%s/kwin-%s.png" % (sys.argv[4], sys.argv[1]), w, h, got)
differ = [i // 3 for i in range(0, len(got), 3) if got[i:i + 3] != want[i:i + 3]]
print("pixels that differ from the headless drawing:", len(differ))
if differ:
    xs, ys = [i % w for i in differ], [i // w for i in differ]
    print("  within x %d..%d, y %d..%d" % (min(xs), max(xs), min(ys), max(ys)))
# The caret blinks: on screen it may be off where the headless one is on
# (two device columns at most of one entry's height).
sys.exit(0 if len(differ) <= 2 * device(20) else 1)
PY

# The two buttons meet at x = 371 of the window (logical), at device column
# floor(371 * scale + 0.5). The backend maps the device pixel under the
# pointer back to the logical pixel whose device span holds it, so the
# control hit is the one drawn under the pointer. KWin gives clients whole
# logical positions only: the pointer can reach the device columns
# floor(x * scale), and the test takes the nearest on either side of the edge.
set -- $(awk -v s="$scale" 'BEGIN {
  edge = int(371 * s + 0.5)
  for (x = 360; x <= 380; ++x)
    if (int(x * s) < edge) before = x; else if (after == "") after = x
  print before, after
}')
before=$(($1 + 96)) after=$(($2 + 96)) row=$((337 + 96))
"$input" pointer move "$before" "$row" sleep 100 click left sleep 100
i=0
while [ "$(windows_of "$app" | wc -l)" -lt 2 ] && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
if [ "$(windows_of "$app" | wc -l)" -ne 2 ]; then
  echo "a click at $before, $row (进行下一步) opened no message box"
  fail=1
else
  [ -n "$WL_TEST_SHOTS" ] && shot "$WL_TEST_SHOTS/kwin-$scale-box.png"
  close_window "$app" 2
  i=0
  while [ "$(windows_of "$app" | wc -l)" -gt 1 ] && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
  [ "$(windows_of "$app" | wc -l)" -eq 1 ] || { echo "the compositor's close left the message box open"; fail=1; }
fi
"$input" pointer move "$after" "$row" sleep 100 click left
ends_clean "a click at $after, $row (放弃选择)"
report
