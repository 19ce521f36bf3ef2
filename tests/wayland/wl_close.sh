#!/bin/sh
# Closing the product in a native Wayland window the ways a user does, each
# often enough to catch a race: a real Esc key press, the compositor's close
# (swaymsg kill), and the two quit buttons of the first page. Every run must
# end with status 0 and nothing on stderr.
#
#   wl_close.sh VELDRIN WL-TEST-INPUT     (WL_CLOSE_RUNS rounds, 8 by default)
veldrin=$1
input=$2
runs=${WL_CLOSE_RUNS:-8}
. "$(dirname "$0")/sway_session.sh"

passed=0
failed=0
run() {
  start_app
  problem=""
  if [ -z "$window" ]; then
    problem="no window appeared"
  else
    $2
    ends_within 10
    [ "$status" = running ] && problem="the program did not end"
  fi
  if [ -n "$app" ]; then
    kill "$app" 2>/dev/null
    wait "$app"
    app=""
  fi
  [ -n "$problem" ] || [ "$status" -eq 0 ] || problem="exit status $status"
  [ -s "$work/stderr" ] && problem="$problem; stderr: $(head -c 300 "$work/stderr" | tr '\n' ' ')"
  if [ -n "$problem" ]; then
    echo "$1: $problem"
    failed=$((failed + 1))
  else
    passed=$((passed + 1))
  fi
}

esc_key() { key -P Escape -s 80 -p Escape; }
compositor_close() { swaymsg "[pid=$app] kill" >/dev/null; }
# "放弃选择" and "有选择了！" end the first page.
give_up() { click 422 337; }
decided() { click 526 337; }

k=0
while [ $k -lt "$runs" ]; do
  run "Esc key press" esc_key
  run "compositor close" compositor_close
  run "quit button 放弃选择" give_up
  run "quit button 有选择了！" decided
  k=$((k + 1))
done
echo "$passed passed, $failed failed"
[ $failed -eq 0 ] && [ $passed -gt 0 ]
