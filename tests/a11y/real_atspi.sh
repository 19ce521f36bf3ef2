#!/bin/sh
# The wizard through a real AT-SPI client: an Xvfb server, a private D-Bus
# session in which the accessibility bus starts on demand, and walk_wizard.py
# (pyatspi) walking the whole wizard. Also checks that without a session bus
# the program starts as always, with nothing on standard error. Exits 77
# (skipped) when a tool is missing.
#
#   real_atspi.sh VELDRIN
veldrin=$1
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb dbus-run-session xdotool; do
  command -v $tool >/dev/null 2>&1 || { echo "$tool is missing"; exit 77; }
done
# Debian's python3-pyatspi belongs to Debian's own Python.
python=/usr/bin/python3
[ -x $python ] || python=python3
$python -c "import pyatspi" 2>/dev/null || { echo "python3-pyatspi is missing"; exit 77; }
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "at-spi2-core is missing"; exit 77; }

n=390
while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
export DISPLAY=:$n
unset ONDRA_SCALE GDK_SCALE AT_SPI_BUS_ADDRESS NO_AT_BRIDGE
xvfb=""; app=""
work=$(mktemp -d)
cleanup() {
  for p in $app $xvfb; do kill "$p" 2>/dev/null; done
  for p in $app $xvfb; do wait "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp 2>/dev/null &
xvfb=$!
i=0
while [ ! -e /tmp/.X11-unix/X$n ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done

fail=0
# Without any bus, and with a session bus that has no accessibility bus to
# start: the program starts, shows its window, and says nothing.
without() {  # WHAT
  window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$app" 2>/dev/null | head -n 1)
  [ -n "$window" ] || { echo "no window $1"; fail=1; }
  kill "$app" 2>/dev/null; wait "$app" 2>/dev/null; app=""
  if [ -s "$work/stderr" ]; then echo "standard error $1:"; cat "$work/stderr"; fail=1; fi
}
(unset DBUS_SESSION_BUS_ADDRESS; XDG_RUNTIME_DIR=$work exec "$veldrin" 2>"$work/stderr") &
app=$!
without "without a bus"
mkdir "$work/share"
XDG_DATA_DIRS=$work/share dbus-run-session -- sh -c 'echo $$ >"$1/pid"; exec "$2" 2>"$1/stderr"' sh "$work" "$veldrin" 2>/dev/null &
i=0
while [ ! -s "$work/pid" ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
app=$(cat "$work/pid")
without "without an accessibility bus"

# With one: the whole walk.
dbus-run-session -- $python "$here/walk_wizard.py" "$veldrin" || fail=1
exit $fail
