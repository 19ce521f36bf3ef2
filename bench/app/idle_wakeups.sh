#!/bin/sh
# Wake-ups of the idle wizard in a real window: the program starts with the
# pointer outside its window, settles for 3 s, and is then left alone for
# 20 s; every thread's context switches (voluntary and not) over those 20 s
# are counted, once with the screen readers' bridge off and once loaded (in a
# private D-Bus session whose accessibility bus runs, as on a desktop).
#
#   bench/app/idle_wakeups.sh [BUILD]
build=$(realpath "${1:-build}")
veldrin=$build/app/veldrin
[ -x "$veldrin" ] || { echo "missing $veldrin: build first"; exit 1; }
here=$(cd "$(dirname "$0")" && pwd)

# switches PID: the context switches of all its threads so far.
switches() {
  cat /proc/$1/task/*/status 2>/dev/null | awk '/ctxt_switches/ { n += $2 } END { print n + 0 }'
}
# measure WHAT [ENV...]: one idle run.
measure() {
  what=$1
  shift
  env "$@" "$veldrin" >/dev/null 2>&1 &
  pid=$!
  sleep 3
  threads=$(ls /proc/$pid/task | wc -l)
  before=$(switches $pid)
  sleep 20
  after=$(switches $pid)
  kill $pid 2>/dev/null
  wait $pid 2>/dev/null
  echo "veldrin idle, $what: $((after - before)) wake-ups in 20 s ($threads threads)"
}

if [ "$2" = inner ]; then
  # Inside the D-Bus session: the accessibility bus and its registry first.
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
  /usr/bin/python3 -c "import pyatspi; pyatspi.Registry.getDesktop(0).childCount" >/dev/null 2>&1
  measure "accessibility bridge loaded"
  exit 0
fi

tools=dbus-run-session
. "$here/../../tests/app/x_session.sh"
xdotool mousemove 5 5
measure "bridge off" NO_AT_BRIDGE=1
if [ -x /usr/libexec/at-spi-bus-launcher ]; then
  dbus-run-session -- sh "$0" "$build" inner 2>/dev/null | grep "^veldrin"
else
  echo "at-spi2-core is missing: no figure with the bridge"
fi
