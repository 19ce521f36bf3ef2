# Sourced by the KWin test scripts: starts a private headless KWin (one
# 1280 x 800 output at $scale, fractions allowed) with its own D-Bus session,
# in a private 0700 runtime folder, and ends both when the script exits.
# Exits 77 (skipped, with the reason) when KWin or its tools are missing or
# KWin cannot start on this machine. Real time is used only to wait for KWin
# and the program, each wait with one limit.
#
# Facts this relies on:
#  - Debian installs kwin_wayland with a file capability that some machines
#    (containers) refuse to run ("Operation not permitted"), so a plain copy
#    is run. The copy keeps the name kwin_wayland: KWin's built-in Qt
#    platform plugin starts only in a program whose path ends in that name
#    ("Could not load the Qt platform plugin wayland-org.kde.kwin.qpa" under
#    any other name).
#  - KWIN_COMPOSE=O2 (software OpenGL) with KWIN_SCREENSHOT_NO_PERMISSION_CHECKS
#    lets the test take screenshots over D-Bus; KWIN_WAYLAND_NO_PERMISSION_CHECKS
#    offers the fake-input protocol that wl-test-input drives the pointer with.
#
# Needs $veldrin, $input (wl-test-input) and $scale. Sets WAYLAND_DISPLAY,
# XDG_RUNTIME_DIR and DBUS_SESSION_BUS_ADDRESS for the rest of the script.
# Debian's own Python has the GObject bindings (python3-gi) for D-Bus.
python=/usr/bin/python3
[ -x $python ] || python=python3
for tool in kwin_wayland dbus-daemon $tools; do
  command -v $tool >/dev/null 2>&1 || { echo "$tool is missing: KWin cannot run here"; exit 77; }
done
$python -c "from gi.repository import Gio" 2>/dev/null || { echo "python3-gi is missing"; exit 77; }
[ "$WL_TEST_FAKE_INPUT" = 1 ] ||
  { echo "wl-test-input was built without KWin's fake input (plasma-wayland-protocols): no pointer under KWin"; exit 77; }
unset ONDRA_SCALE GDK_SCALE DISPLAY WAYLAND_DISPLAY ONDRA_BACKEND
# This folder: the caller's, or $wayland_tests for a caller elsewhere.
wayland_tests=$(cd "${wayland_tests:-$(dirname "$0")}" && pwd)
export PYTHONPATH="$wayland_tests${PYTHONPATH:+:$PYTHONPATH}"
# ends_within, ends_clean, report and stop_processes.
. "$wayland_tests/app_ends.sh"
export PYTHONDONTWRITEBYTECODE=1
[ -n "$LSAN_OPTIONS" ] && export LSAN_OPTIONS="$LSAN_OPTIONS:print_suppressions=0"
work=$(mktemp -d)
runtime=$(mktemp -d)
bus=""; kwin=""; app=""
stop_session() {
  stop_processes $app $kwin $bus
  rm -rf "$work" "$runtime"
}
trap stop_session EXIT
trap 'exit 1' INT TERM HUP
chmod 0700 "$runtime"
mkdir -p "$work/home"
cp "$(command -v kwin_wayland)" "$work/kwin_wayland"
export XDG_RUNTIME_DIR="$runtime"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/bus"

# waits_for SECONDS COMMAND...: polls COMMAND every 50 ms; status 1 when it
# never succeeded or KWin ended.
waits_for() {
  limit=$(($1 * 20))
  shift
  i=0
  until "$@"; do
    [ -n "$kwin" ] && ! kill -0 "$kwin" 2>/dev/null && return 1
    [ $i -ge $limit ] && return 1
    sleep 0.05
    i=$((i + 1))
  done
}

dbus-daemon --session --nofork --address="$DBUS_SESSION_BUS_ADDRESS" >"$work/dbus.log" 2>&1 &
bus=$!
waits_for 10 test -S "$runtime/bus" || { echo "dbus-daemon did not start: $(head -c 300 "$work/dbus.log")"; exit 1; }
env -i PATH="$PATH" HOME="$work/home" XDG_RUNTIME_DIR="$runtime" DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" \
  KWIN_COMPOSE=O2 KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 \
  "$work/kwin_wayland" --virtual --width 1280 --height 800 --scale "$scale" --socket veldrin-kwin \
  --no-lockscreen --no-global-shortcuts --no-kactivities >"$work/kwin.log" 2>&1 &
kwin=$!
# KWin owns its D-Bus name once its screenshot and scripting interfaces are up.
kwin_up() {
  test -S "$runtime/veldrin-kwin" &&
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.GetNameOwner string:org.kde.KWin >/dev/null 2>&1
}
if ! waits_for 60 kwin_up; then
  if kill -0 "$kwin" 2>/dev/null; then
    echo "KWin did not come up within 60 s: $(tail -n 5 "$work/kwin.log" | tr '\n' ' ')"
    exit 1
  fi
  echo "KWin cannot run here: $(grep -v '^\(OpenGL\|GLSL\|Driver\|GPU\|Mesa\|Linux\|Requires\|Texture\|Virtual\)' \
    "$work/kwin.log" | tail -n 5 | tr '\n' ' ')"
  kwin=""
  exit 77
fi
export WAYLAND_DISPLAY=veldrin-kwin

# kwin_call PATH INTERFACE.METHOD [ARGS...]: a D-Bus call to KWin.
kwin_call() {
  dbus-send --session --print-reply --dest=org.kde.KWin "$@"
}

# kwin_script JS: runs a KWin script; what it prints (print()) comes back,
# without KWin's "js: " prefix. Each run is told apart by its file's name.
kwin_script() {
  js=$(mktemp "$work/scriptXXXXXX")
  tag=${js##*/}
  printf 'print("begin %s");\n%s\nprint("end %s");\n' "$tag" "$1" "$tag" >"$js"
  id=$(kwin_call /Scripting org.kde.kwin.Scripting.loadScript string:"$js" string:"$tag" | sed -n 's/^ *int32 //p')
  [ -n "$id" ] || return 1
  kwin_call "/$id" org.kde.kwin.Script.run >/dev/null
  waits_for 5 grep -q "^js: end $tag\$" "$work/kwin.log" || return 1
  kwin_call /Scripting org.kde.kwin.Scripting.unloadScript string:"$tag" >/dev/null
  sed -n "/^js: begin $tag\$/,/^js: end $tag\$/p" "$work/kwin.log" | sed -e 's/^js: //' -e '1d;$d'
}

# windows_of PID: "x y w h" of each of the program's windows (logical
# pixels), one a line, the first-made first.
windows_of() {
  kwin_script "var cs = workspace.clientList();
for (var i = 0; i < cs.length; ++i)
  if (cs[i].pid == $1) {
    var g = cs[i].frameGeometry;
    print(g.x + \" \" + g.y + \" \" + g.width + \" \" + g.height);
  }"
}

# place PID X Y: moves the program's first window to X Y.
place() {
  kwin_script "var cs = workspace.clientList();
for (var i = 0; i < cs.length; ++i)
  if (cs[i].pid == $1) {
    var g = cs[i].frameGeometry;
    cs[i].frameGeometry = {x: $2, y: $3, width: g.width, height: g.height};
    break;
  }" >/dev/null
}

# close_window PID N: the compositor closes the program's Nth window (1 the first).
close_window() {
  kwin_script "var n = 0, cs = workspace.clientList();
for (var i = 0; i < cs.length; ++i)
  if (cs[i].pid == $1 && ++n == $2) cs[i].closeWindow();" >/dev/null
}

# start_app [ARGS]: starts "$veldrin" with stderr in $work/stderr and sets
# $app and $window ("x y w h"; empty when no window appeared within 30 s).
start_app() {
  "$veldrin" "$@" 2>"$work/stderr" &
  app=$!
  window=""
  i=0
  while [ -z "$window" ] && [ $i -lt 150 ]; do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.2
    window=$(windows_of "$app" | head -n 1)
    i=$((i + 1))
  done
  [ -n "$window" ] || echo "no window appeared; stderr: $(head -c 300 "$work/stderr")"
}


# shot FILE: the whole output at its own resolution (device pixels), as PNG.
shot() {
  $python - "$1" <<'PY'
import os, sys
from gi.repository import Gio, GLib
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
r, w = os.pipe()
fds = Gio.UnixFDList.new()
fds.append(w)
os.close(w)
# (fd, capture the cursor, native size): KWin writes a QImage in Qt's data
# stream form, a 32-bit count then a PNG.
bus.call_with_unix_fd_list_sync("org.kde.KWin", "/Screenshot", "org.kde.kwin.Screenshot", "screenshotFullscreen",
                                GLib.Variant("(hbb)", (0, False, True)), None, Gio.DBusCallFlags.NONE, 20000,
                                fds, None)
del fds
with os.fdopen(r, "rb") as f:
    data = f.read()
open(sys.argv[1], "wb").write(data[4:])
PY
}
