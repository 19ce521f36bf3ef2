#!/bin/sh
# The X server killed under the running program, idle and while it handles
# input, several times: the program ends by itself at once with status 1 and
# exactly one line on stderr that says so, never staying on the dead
# connection and never by a signal. Each run has a session (x_session.sh) of
# its own, as the server does not survive it.
#
#   real_lost_x.sh VELDRIN [RUNS]
veldrin=$1
runs=${2:-4}
dir=$(dirname "$0")
passed=0
failed=0
k=0
while [ $k -lt "$runs" ]; do
  for how in idle busy; do
    out=$(
      . "$dir/x_session.sh"
      start_app
      [ -n "$window" ] || { echo "$how: no window appeared"; exit 1; }
      if [ $how = busy ]; then
        # The pointer goes on moving over the window while the server goes.
        (for i in 1 2 3 4 5 6 7 8 9 10; do xdotool mousemove $((wx + 100 + i)) $((wy + 100)) 2>/dev/null; done) &
      fi
      kill -9 "$xvfb"
      wait "$xvfb" 2>/dev/null
      xvfb=""
      ends
      [ "$status" = running ] && { echo "$how: the program did not end"; exit 1; }
      problem=""
      [ "$status" -eq 1 ] || problem="exit status $status"
      lines=$(wc -l <"$work/stderr")
      [ "$lines" -eq 1 ] || problem="$problem; $lines lines on stderr"
      grep -q "lost the connection to the X server" "$work/stderr" || problem="$problem; stderr does not say what happened"
      [ -z "$problem" ] || { echo "$how: $problem: $(head -c 300 "$work/stderr" | tr '\n' '|')"; exit 1; }
    )
    code=$?
    [ $code -eq 77 ] && { echo "$out"; exit 77; }
    [ -n "$out" ] && echo "$out"
    if [ $code -eq 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
  done
  k=$((k + 1))
done
echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
