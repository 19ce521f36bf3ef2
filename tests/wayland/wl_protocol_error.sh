#!/bin/sh
# The compositor ending the program's connection for an error (sent by a
# proxy in between, as the compositor would send it; by turns a core error on
# the display and a protocol error on an object), several times, idle and
# with the pointer moving: the program ends by itself with status 1 and
# exactly one line on stderr that names the error, never hanging and never by
# a signal.
#
#   wl_protocol_error.sh VELDRIN WL-TEST-INPUT WL-TEST-PROXY [RUNS]
veldrin=$1
input=$2
proxy=$3
runs=${4:-4}
. "$(dirname "$0")/sway_session.sh"

: >"$work/proxy.out"
"$proxy" wayland-proxy >"$work/proxy.out" 2>&1 &
proxied=$!
i=0
while ! grep -q ready "$work/proxy.out" && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
trap 'kill $proxied 2>/dev/null; stop_session' EXIT
passed=0
failed=0
k=0
while [ $k -lt "$runs" ]; do
  problem=""
  WAYLAND_DISPLAY=wayland-proxy "$veldrin" 2>"$work/stderr" &
  app=$!
  # sway sees the proxy as the client.
  i=0
  while [ -z "$(window_of "$proxied")" ] && [ $i -lt 300 ]; do sleep 0.1; i=$((i + 1)); done
  [ -n "$(window_of "$proxied")" ] || problem="no window appeared"
  if [ $((k % 2)) -eq 1 ]; then
    set -- $(window_of "$proxied")
    "$input" pointer move $(($1 + 100)) $(($2 + 100)) sleep 20 move $(($1 + 300)) $(($2 + 200)) >/dev/null 2>&1 &
    pointer=$!
  fi
  kill -0 "$proxied" 2>/dev/null || { echo "the proxy ended: $(head -c 600 "$work/proxy.out")"; exit 1; }
  if [ $((k % 2)) -eq 0 ]; then
    kill -USR1 "$proxied"
    said="for an error (wl_display@1: error 1: the test proxy ends this connection)"
  else
    kill -USR2 "$proxied"
    said="for a protocol error (wl_registry#2, code 0: wl_registry@2: error 0: the test proxy ends this connection)"
  fi
  ends_within 10
  if [ "$status" = running ]; then
    problem="$problem; the program did not end"
    kill -9 "$app"
  else
    [ "$status" -eq 1 ] || problem="$problem; exit status $status"
    [ "$(wc -l <"$work/stderr")" -eq 1 ] || problem="$problem; $(wc -l <"$work/stderr") lines on stderr"
    grep -qF "Wayland compositor ended the connection $said" "$work/stderr" || problem="$problem; stderr does not name the error"
  fi
  [ -n "$pointer" ] && wait "$pointer"
  pointer=""
  if [ -z "$problem" ]; then
    echo "ok: $(cat "$work/stderr")"
    passed=$((passed + 1))
  else
    echo "${problem#; }: $(head -c 300 "$work/stderr" | tr '\n' '|')"
    failed=$((failed + 1))
  fi
  k=$((k + 1))
done
echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
