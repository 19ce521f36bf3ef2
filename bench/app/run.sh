#!/bin/sh
# Figures for the wizard (medians of RUNS runs, default 15):
#  - start-up under Xvfb: from exec to the first presented frame (wall and
#    CPU time), and the peak memory by then, of veldrin and of a bare SDL2 program that opens a
#    700 x 450 window and presents one frame; veldrin again at the device
#    scales 2 and 1.5;
#  - the same start-up of veldrin with the accessibility bridge loaded (a
#    D-Bus session with the accessibility bus running), and the CPU time the
#    idle program uses with the bridge after a client has walked its tree;
#  - the same start-up and idle figures of veldrin on Wayland (a headless
#    sway), next to X11;
#  - the wall time of the full-run script through veldrin-drive.
#
#   bench/app/run.sh [BUILD]
build=$(realpath "${1:-build}")
runs=${RUNS:-15}
here=$(cd "$(dirname "$0")" && pwd)
shim=$build/bench/app/libveldrin_first_frame.so
bare=$build/bench/app/veldrin-bare-sdl
veldrin=$build/app/veldrin
drive=$build/tools/veldrin-drive/veldrin-drive
for f in "$shim" "$bare" "$veldrin" "$drive"; do
  [ -e "$f" ] || { echo "missing $f: build first"; exit 1; }
done

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'; }

work=$(mktemp -d)
xvfb=""
trap '[ -n "$xvfb" ] && kill -9 $xvfb 2>/dev/null; rm -rf "$work"' EXIT
startup() {  # PROGRAM NAME
  : >"$work/$2"
  for i in $(seq "$runs"); do
    VELDRIN_BENCH_OUT=$work/$2 VELDRIN_BENCH_T0=$(date +%s%N) LD_PRELOAD="$shim" "$1" >/dev/null 2>&1
  done
  ms=$(cut -d' ' -f1 "$work/$2" | median)
  kb=$(cut -d' ' -f2 "$work/$2" | median)
  cpu=$(cut -d' ' -f3 "$work/$2" | median)
  echo "$2: first frame after $ms ms ($cpu ms CPU), peak memory $((kb / 1024)) MB ($kb KB)"
}
# Idle: wake-ups (context switches) and CPU time over 20 s once started.
idle() {  # NAME
  name=$1
  "$veldrin" >/dev/null 2>"$work/idle.err" &
  pid=$!
  sleep 3
  if ! kill -0 $pid 2>/dev/null; then
    wait $pid
    echo "$name: the program ended (status $?) before it could be measured idle: $(head -c 300 "$work/idle.err")"
    return
  fi
  set -- $(awk '/^voluntary_ctxt_switches/ { print $2 }' /proc/$pid/status) $(cut -d' ' -f14,15 /proc/$pid/stat)
  sleep 20
  set -- "$@" $(awk '/^voluntary_ctxt_switches/ { print $2 }' /proc/$pid/status) $(cut -d' ' -f14,15 /proc/$pid/stat)
  kill $pid
  wait $pid 2>/dev/null
  echo "$name idle over 20 s: $(($4 - $1)) wake-ups, $(( ($5 + $6 - $2 - $3) * 1000 / $(getconf CLK_TCK) )) ms CPU"
}

if command -v Xvfb >/dev/null 2>&1; then
  n=290
  while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
  Xvfb :$n -screen 0 1024x768x24 -nolisten tcp 2>/dev/null &
  xvfb=$!
  i=0
  while [ ! -e /tmp/.X11-unix/X$n ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
  export DISPLAY=:$n
  unset ONDRA_SCALE GDK_SCALE
  export ONDRA_BACKEND=x11

  startup "$bare" bare-sdl
  startup "$veldrin" veldrin
  # Drawn at device scales: the window at 2 (1400 x 900) and at 1.5.
  export ONDRA_SCALE=2
  startup "$veldrin" veldrin@2
  export ONDRA_SCALE=1.5
  startup "$veldrin" veldrin@1.5
  unset ONDRA_SCALE
  # With the screen readers' bridge: inside a D-Bus session whose
  # accessibility bus already runs, as on a desktop; and how much CPU the
  # idle program uses there after a client has walked its whole tree.
  if command -v dbus-run-session >/dev/null 2>&1 && [ -x /usr/libexec/at-spi-bus-launcher ]; then
    SHIM=$shim RUNS=$runs WORK=$work VELDRIN=$veldrin dbus-run-session -- sh "$here/with_bridge.sh" 2>/dev/null
  else
    echo "dbus-run-session or at-spi2-core is missing: no figures with the bridge"
  fi
  idle "veldrin (X11)"
else
  echo "Xvfb is missing: no start-up figures"
fi

# The same on Wayland, under a headless sway (as in tests/wayland).
if command -v sway >/dev/null 2>&1; then
  (
    input=/bin/true
    wayland_tests=$here/../../tests/wayland
    . "$wayland_tests/sway_session.sh" >/dev/null
    startup "$veldrin" veldrin-wayland
    idle "veldrin (Wayland)"
  )
else
  echo "sway is missing: no Wayland figures"
fi

: >"$work/run"
for i in $(seq "$runs"); do
  start=$(date +%s%N)
  (cd "$work" && "$drive" "$here/../../tests/app/full_run.script" >/dev/null)
  end=$(date +%s%N)
  echo $(( (end - start) / 1000 )) >>"$work/run"
done
us=$(median <"$work/run")
echo "veldrin-drive full_run.script: $((us / 1000)).$(printf %03d $((us % 1000))) ms wall"
# The glyph cache after the whole wizard (every page, the answer), at 1 and 2.
for scale in 1 2; do
  bytes=$(cd "$work" && VELDRIN_DRIVE_GLYPH_BYTES=1 "$drive" --scale $scale "$here/../../tests/app/full_run.script" 2>&1 >/dev/null |
    sed -n 's/^glyph cache \([0-9]*\) bytes/\1/p')
  echo "glyph cache after full_run.script at $scale: $((bytes / 1024)) KB"
done
