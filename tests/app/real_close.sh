#!/bin/sh
# Closing the product in a real window, the ways a user does, each often
# enough to catch a race: a real Esc key press (held as a person holds it), a
# close from the window manager, and the quit buttons of the first page. Every
# run must end with status 0 and nothing on stderr. Runs in the real-window
# session (x_session.sh).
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
  if [ -z "$window" ]; then
    problem="$1: no window appeared"
    kill "$app" 2>/dev/null
    wait "$app" 2>/dev/null
    app=""
  else
    $2
    check_ended "$1"
  fi
  if [ -n "$problem" ]; then
    echo "$problem"
    failed=$((failed + 1))
  else
    passed=$((passed + 1))
  fi
}

esc_key() { press Escape; }
wm_close() { wmctrl -i -c "$window"; }
# "放弃选择" and "有选择了！" end the first page (window coordinates).
give_up() { click_at 422 337; }
decided() { click_at 526 337; }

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
