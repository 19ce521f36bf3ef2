#!/bin/sh
# The wizard through a real AT-SPI client: the real-window session
# (x_session.sh), a private D-Bus session in which the accessibility bus
# starts on demand, and walk_wizard.py (pyatspi) walking the whole wizard.
# Also checks that without a session bus the program starts as always, with
# nothing on standard error. Exits 77 (skipped) when a tool is missing.
#
#   real_atspi.sh VELDRIN
veldrin=$1
here=$(cd "$(dirname "$0")" && pwd)
# Debian's python3-pyatspi belongs to Debian's own Python.
python=/usr/bin/python3
[ -x $python ] || python=python3
$python -c "import pyatspi" 2>/dev/null || { echo "python3-pyatspi is missing"; exit 77; }
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "at-spi2-core is missing"; exit 77; }
tools=dbus-run-session
. "$here/../app/x_session.sh"
unset AT_SPI_BUS_ADDRESS NO_AT_BRIDGE

fail=0
# Without any bus, and with a session bus that has no accessibility bus to
# start: the program starts, shows its window, and says nothing.
without() {  # WHAT
  window=""
  poll found_window
  [ -n "$window" ] || { echo "no window $1"; fail=1; }
  kill "$app" 2>/dev/null; wait "$app" 2>/dev/null; app=""
  if [ -s "$work/stderr" ]; then echo "standard error $1:"; cat "$work/stderr"; fail=1; fi
}
(unset DBUS_SESSION_BUS_ADDRESS; XDG_RUNTIME_DIR=$work exec "$veldrin" 2>"$work/stderr") &
app=$!
without "without a bus"
mkdir "$work/share"
XDG_DATA_DIRS=$work/share dbus-run-session -- sh -c 'echo $$ >"$1/pid"; exec "$2" 2>"$1/stderr"' sh "$work" "$veldrin" 2>/dev/null &
session=$!
has_pid() { [ -s "$work/pid" ]; }
poll has_pid || { echo "dbus-run-session did not start the program"; exit 1; }
app=$(cat "$work/pid")
without "without an accessibility bus"
wait $session 2>/dev/null

# With one: the whole walk.
dbus-run-session -- $python "$here/walk_wizard.py" "$veldrin" || fail=1
exit $fail
