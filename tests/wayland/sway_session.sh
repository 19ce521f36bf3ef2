# Sourced by the Wayland test scripts: starts a private headless sway (one
# 1024 x 768 output, or $output_size; $output_scale; more lines of sway's
# configuration in $extra_config) with floating windows and no XWayland, in a
# private 0700 runtime folder, and ends it when the script exits. sway
# refuses to run as root: as root it runs as nobody (65534), who is given the
# runtime folder. Exits 77 (skipped) when sway, grim, wtype or setpriv (as
# root) is missing. Real time is used only to wait for sway and
# the program, each wait with one limit.
#
# Needs $veldrin and $input (wl-test-input). Sets WAYLAND_DISPLAY,
# XDG_RUNTIME_DIR and SWAYSOCK for the rest of the script. With $xwayland set,
# sway serves X clients too, as a desktop's Wayland session does, and
# $xdisplay names its X display (the session itself leaves DISPLAY unset).
for tool in sway swaymsg grim wtype python3 $tools ${xwayland:+Xwayland xhost}; do
  command -v $tool >/dev/null 2>&1 || { echo "$tool is missing (Debian package ${tool%msg})"; exit 77; }
done
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null 2>&1 || { echo "setpriv is missing: sway cannot run as root"; exit 77; }
  as_user="setpriv --reuid=65534 --regid=65534 --clear-groups"
else
  as_user=""
fi
unset ONDRA_SCALE GDK_SCALE DISPLAY WAYLAND_DISPLAY ONDRA_BACKEND
# The screenshot reader (ppm.py) beside the test scripts.
# This folder: the caller's, or $wayland_tests for a caller elsewhere.
wayland_tests=$(cd "${wayland_tests:-$(dirname "$0")}" && pwd)
export PYTHONPATH="$wayland_tests${PYTHONPATH:+:$PYTHONPATH}"
# ends_within, ends_clean, report and stop_processes.
. "$wayland_tests/app_ends.sh"
export PYTHONDONTWRITEBYTECODE=1
[ -n "$LSAN_OPTIONS" ] && export LSAN_OPTIONS="$LSAN_OPTIONS:print_suppressions=0"
work=$(mktemp -d)
runtime=$(mktemp -d)
sway=""; app=""
stop_session() {
  stop_processes $app $sway
  rm -rf "$work" "$runtime"
}
trap stop_session EXIT
trap 'exit 1' INT TERM HUP

cat >"$runtime/config" <<EOF
xwayland $([ -n "$xwayland" ] && echo force || echo disable)
output HEADLESS-1 resolution ${output_size:-1024x768} scale ${output_scale:-1}
default_border none
default_floating_border none
for_window [app_id=".*"] floating enable
focus_follows_mouse no
${extra_config:-}
EOF
chmod 0700 "$runtime"
[ -n "$as_user" ] && chown -R 65534:65534 "$runtime"
export XDG_RUNTIME_DIR="$runtime"
# sway names its socket itself; it is the only one in the private folder.
$as_user env -i PATH="$PATH" XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless WLR_RENDERER=pixman \
  WLR_LIBINPUT_NO_DEVICES=1 sway -c "$runtime/config" >"$work/sway.log" 2>&1 &
sway=$!
i=0
while ! ls "$runtime"/sway-ipc.*.sock >/dev/null 2>&1 && [ $i -lt 200 ]; do
  kill -0 "$sway" 2>/dev/null || break
  sleep 0.05
  i=$((i + 1))
done
socket=$(ls "$runtime" | grep '^wayland-[0-9]*$' | head -n 1)
if [ -z "$socket" ] || ! ls "$runtime"/sway-ipc.*.sock >/dev/null 2>&1; then
  echo "sway did not start: $(tail -n 5 "$work/sway.log" | tr '\n' ' ')"
  exit 1
fi
export WAYLAND_DISPLAY="$socket"
export SWAYSOCK=$(ls "$runtime"/sway-ipc.*.sock | head -n 1)
if [ -n "$xwayland" ]; then
  # sway names the X display in the environment of what it starts; the X
  # server lets in only sway's own user until that user lets ours in too.
  cat >"$runtime/xdisplay.sh" <<EOF
i=0
until xhost +si:localuser:$(id -un) >/dev/null 2>&1; do
  [ \$i -ge 200 ] && exit 1
  sleep 0.05
  i=\$((i + 1))
done
echo "\$DISPLAY" >"\$XDG_RUNTIME_DIR/display"
EOF
  chmod 644 "$runtime/xdisplay.sh"
  swaymsg exec "sh $runtime/xdisplay.sh" >/dev/null
  i=0
  while ! grep -q '^:[0-9]' "$runtime/display" 2>/dev/null && [ $i -lt 300 ]; do sleep 0.05; i=$((i + 1)); done
  xdisplay=$(cat "$runtime/display" 2>/dev/null)
  [ -n "$xdisplay" ] || { echo "sway started no XWayland: $(tail -n 5 "$work/sway.log" | tr "\n" " ")"; exit 1; }
fi

# window_of PID: the geometry "x y w h" of the program's window (empty if none).
window_of() {
  swaymsg -t get_tree 2>/dev/null | python3 -c '
import json, sys
pid = int(sys.argv[1])
def walk(n):
    if n.get("pid") == pid and n.get("app_id") is not None:
        r = n["rect"]
        print(r["x"], r["y"], r["width"], r["height"])
        sys.exit(0)
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
walk(json.load(sys.stdin))' "$1"
}

# start_app [ARGS]: starts "$veldrin" with stderr in $work/stderr and sets
# $app and $window ("x y w h"; empty when no window appeared within 30 s).
start_app() {
  "$veldrin" "$@" 2>"$work/stderr" &
  app=$!
  window=""
  i=0
  while [ -z "$window" ] && [ $i -lt 300 ]; do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
    window=$(window_of "$app")
    i=$((i + 1))
  done
  if [ -z "$window" ]; then
    echo "no window appeared; stderr: $(head -c 300 "$work/stderr")"
    return 0
  fi
  set -- $window
  wx=$1; wy=$2
  # The first frame is drawn once the compositor has configured the window.
  sleep 0.3
}


# key ARGS: one wtype call; a harmless Shift press first (a new virtual
# keyboard's first key can be lost), with time for the client to take the
# new keyboard's keymap.
key() {
  wtype -s 300 -k Shift_L >/dev/null 2>&1
  wtype -s 300 "$@"
}

# click X Y [BUTTON]: a click at a point of the window.
click() { "$input" pointer move $((wx + $1)) $((wy + $2)) sleep 50 click "${3:-left}"; }

# shot FILE [GEOMETRY]: a screenshot (PNG) of the window, or of GEOMETRY.
shot() {
  grim -g "${2:-$wx,$wy 700x450}" "$1"
}

# pixel FILE X Y: the "r g b" of a pixel of a PPM screenshot.
pixel() {
  python3 -c '
import sys, ppm
w, h, px = ppm.read(sys.argv[1]); x = int(sys.argv[2]); y = int(sys.argv[3])
k = (y * w + x) * 3
print(px[k], px[k + 1], px[k + 2])' "$@"
}

# ink FILE X0 Y0 X1 Y1: how many dark pixels (text) a region of a PPM
# screenshot holds, and a digest of the region, as "COUNT DIGEST".
ink() {
  python3 -c '
import hashlib, sys, ppm
w, _, px = ppm.read(sys.argv[1])
x0, y0, x1, y1 = (int(v) for v in sys.argv[2:6])
n, h = 0, hashlib.sha1()
for y in range(y0, y1):
    row = px[(y * w + x0) * 3:(y * w + x1) * 3]
    h.update(row)
    n += sum(1 for k in range(0, len(row), 3) if row[k] + row[k + 1] + row[k + 2] < 200)
print(n, h.hexdigest()[:12])' "$@"
}
