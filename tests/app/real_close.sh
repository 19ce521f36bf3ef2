#!/bin/sh
# Closing the product in a real window, the ways a user does, each often
# enough to catch a race: a real Esc key press (held as a person holds it), a
# close from the window manager, and the quit buttons of the first page. Every
# run must end with status 0 and nothing on stderr. Runs under its own Xvfb
# server with openbox (x_session.sh). Real time is used only to wait for the
# server and the program.
#
#   real_close.sh VELDRIN [RUNS]
veldrin=$1
runs=${2:-8}
. "$(dirname "$0")/x_session.sh"

passed=0
failed=0
# run NAME ACTION: starts the program, does ACTION to its window, and checks
# that the program ends by itself with status 0 and a silent stderr.
run() {
  start_app
  problem=""
  if [ -z "$window" ]; then
    problem="no window appeared"
  else
    $2 "$window"
    i=0
    # Ten seconds: a sanitizer build on a loaded machine ends slowly.
    while kill -0 "$app" 2>/dev/null && [ $i -lt 200 ]; do sleep 0.05; i=$((i + 1)); done
    kill -0 "$app" 2>/dev/null && problem="the program did not end"
  fi
  if [ -n "$problem" ]; then
    kill "$app" 2>/dev/null
  fi
  wait "$app"
  status=$?
  app=""
  [ -n "$problem" ] || [ "$status" -eq 0 ] || problem="exit status $status"
  [ -s "$work/stderr" ] && problem="$problem; stderr: $(head -c 300 "$work/stderr" | tr '\n' ' ')"
  if [ -n "$problem" ]; then
    echo "$1: $problem"
    failed=$((failed + 1))
  else
    passed=$((passed + 1))
  fi
}

esc_key() {
  xdotool keydown Escape
  sleep 0.08
  xdotool keyup Escape
}
wm_close() { wmctrl -i -c "$1"; }
# The window is 700 x 450 at 162,159; "放弃选择" and "有选择了！" end the first page.
click_at() {
  xdotool mousemove "$1" "$2" mousedown 1
  sleep 0.05
  xdotool mouseup 1
}
give_up() { click_at 584 496; }
decided() { click_at 688 496; }

k=0
while [ $k -lt "$runs" ]; do
  run "Esc key press" esc_key
  run "window-manager close" wm_close
  run "quit button 放弃选择" give_up
  run "quit button 有选择了！" decided
  k=$((k + 1))
done
echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
