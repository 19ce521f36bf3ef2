#!/bin/sh
# The wizard with Orca itself: an X session (Xvfb and openbox), a private
# D-Bus session with the accessibility bus, speech-dispatcher with its silent
# dummy output, and Orca logging what it says ("SPEECH OUTPUT" lines of its
# debug log). Keys are pressed for real with xdotool; each check waits, for
# a bounded time, until Orca has said the line. Exits 77 (skipped) when a
# tool is missing, or when Orca already runs for this user (Orca refuses to
# start beside another and its --replace would end that one).
#
#   real_orca.sh VELDRIN            the whole test
#   real_orca.sh VELDRIN inner WORK (itself, inside the private D-Bus session)
veldrin=$1
here=$(cd "$(dirname "$0")" && pwd)

if [ "$2" != inner ]; then
  tools="orca speech-dispatcher dbus-run-session"
  . "$here/../app/x_session.sh"
  [ -x /usr/libexec/at-spi-bus-launcher ] || { echo "at-spi2-core is missing"; exit 77; }
  [ -x /usr/lib/speech-dispatcher-modules/sd_dummy ] || { echo "speech-dispatcher's dummy module is missing"; exit 77; }
  if pgrep -u "$(id -u)" -x orca >/dev/null 2>&1; then echo "Orca already runs for this user"; exit 77; fi
  dbus-run-session -- sh "$0" "$veldrin" inner "$work"
  exit $?
fi

# ---- inside the private D-Bus session
work=$3
orca=""; speechd=""; app=""
stop() {
  [ -n "$ORCA_KEEP_LOG" ] && cp "$log" "$ORCA_KEEP_LOG" 2>/dev/null
  for p in $app $orca $speechd; do kill "$p" 2>/dev/null; done
  # Orca may not heed SIGTERM while it waits on the bus.
  i=0
  while [ $i -lt 40 ] && kill -0 $orca 2>/dev/null; do sleep 0.05; i=$((i + 1)); done
  [ -n "$orca" ] && kill -9 $orca 2>/dev/null
  for p in $app $orca $speechd; do wait "$p" 2>/dev/null; done
}
trap stop EXIT
trap 'exit 1' INT TERM HUP
mkdir -p "$work/home" "$work/run" "$work/speechd/log" "$work/orca"
chmod 700 "$work/run"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/home/.config" GSETTINGS_BACKEND=memory
unset AT_SPI_BUS_ADDRESS NO_AT_BRIDGE

# Speech: the dummy module, into the null sound device.
cat >"$work/speechd/speechd.conf" <<'EOF'
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
AudioOutputMethod "alsa"
AudioALSADevice "null"
EOF
speech-dispatcher -s -t 0 -C "$work/speechd" -m /usr/lib/speech-dispatcher-modules -c unix_socket \
  -S "$work/speechd.sock" -L "$work/speechd/log" >/dev/null 2>&1 &
speechd=$!
export SPEECHD_ADDRESS="unix_socket:$work/speechd.sock"

# poll N CONDITION...: runs CONDITION every 50 ms until it holds, for at most N tenths of a second.
poll() {
  limit=$1; shift
  i=0
  while ! "$@"; do
    [ $i -ge $((limit * 2)) ] && return 1
    sleep 0.05
    i=$((i + 1))
  done
}
poll 100 test -S "$work/speechd.sock" || { echo "speech-dispatcher did not start"; exit 1; }

log=$work/orca.log
# Orca writes its debug log through Python's buffer, line by line only to a
# terminal: it logs to the terminal script(1) gives it, and script writes
# each line to the log at once.
script -q -f -e -c "exec orca -d braille -u '$work/orca' --debug-file /dev/tty" "$log" >/dev/null 2>&1 </dev/null &
orca=$!
ready() { grep -q "SPEECH OUTPUT: .Screen reader on" "$log" 2>/dev/null; }
poll 300 ready || { echo "Orca did not start:"; tail -n 5 "$log"; exit 1; }

# ---- speech
# Orca's spoken lines, one a line, without its quoting.
spoken() { sed -n "s/^.*SPEECH OUTPUT: '\(.*\)' *{.*$/\1/p" "$log"; }
mark() { from=$(spoken | wc -l); }
said_since() { spoken | tail -n +$((from + 1)) | grep -q -- "$1"; }
fail=0
# hear PATTERN WHAT: Orca says a line matching PATTERN (a grep pattern)
# since the last mark, within 10 s.
hear() {
  if ! poll 100 said_since "$1"; then
    echo "FAIL: $2: no line like '$1'; Orca said:"
    spoken | tail -n +$((from + 1)) | sed 's/^/  | /'
    fail=1
  fi
}
# press KEY...: the keys down in order, then up in reverse, as a hand does.
press() {
  for k in "$@"; do xdotool keydown "$k"; sleep 0.03; done
  up=""
  for k in "$@"; do up="$k $up"; done
  for k in $up; do xdotool keyup "$k"; sleep 0.03; done
}

# ---- the wizard
mark
"$veldrin" 2>"$work/stderr" &
app=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app" 2>/dev/null | head -n 1)
[ -n "$window" ] || { echo "no window"; exit 1; }
xdotool windowactivate --sync "$window" >/dev/null 2>&1

if [ -n "$ORCA_EXPLORE" ]; then
  sleep 3
  for k in $ORCA_EXPLORE; do mark; echo "== $k"; press $(echo "$k" | tr '+' ' '); sleep 1.2; spoken | tail -n +$((from + 1)); done
  grep -c "KEYBOARD EVENT\|KeyboardEvent" "$log"
  cp "$log" /tmp/orca-explore.log
  exit 0
fi

exit $fail
