#!/bin/sh
# The compositor killed under the running program, several times: the program
# ends by itself with status 1 and exactly one line on stderr that says so,
# never hanging and never by a signal.
#
#   wl_lost.sh VELDRIN WL-TEST-INPUT     (WL_LOST_RUNS runs, 4 by default)
veldrin=$1
input=$2
runs=${WL_LOST_RUNS:-4}
dir=$(dirname "$0")
passed=0
failed=0
k=0
while [ $k -lt "$runs" ]; do
  # Each run in a session of its own, as the compositor does not survive it.
  out=$(
    . "$dir/sway_session.sh"
    start_app
    [ -n "$window" ] || { echo "no window appeared"; exit 1; }
    # The program is busy with input while the compositor goes.
    "$input" pointer move $((wx + 100)) $((wy + 100)) >/dev/null 2>&1
    kill -9 "$sway"
    wait "$sway" 2>/dev/null
    sway=""
    ends_within 10
    [ "$status" = running ] && { echo "the program did not end"; exit 1; }
    lines=$(wc -l <"$work/stderr")
    problem=""
    [ "$status" -eq 1 ] || problem="exit status $status"
    [ "$lines" -eq 1 ] || problem="$problem; $lines lines on stderr"
    grep -q "Wayland compositor" "$work/stderr" || problem="$problem; stderr does not say what happened"
    [ -z "$problem" ] || { echo "$problem: $(head -c 300 "$work/stderr" | tr '\n' '|')"; exit 1; }
    echo "ok: $(cat "$work/stderr")"
  )
  code=$?
  [ $code -eq 77 ] && { echo "$out"; exit 77; }
  echo "$out"
  if [ $code -eq 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
  k=$((k + 1))
done
echo "$passed passed, $failed failed"
[ $failed -eq 0 ] && [ $passed -gt 0 ]
