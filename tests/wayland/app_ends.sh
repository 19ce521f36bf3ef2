# Sourced by the compositor sessions (sway_session.sh, kwin_session.sh, the
# weston test): how the program under test ($app, stderr in $work/stderr)
# ends, the script's one result line, and ending the session's processes.

# stop_processes PID...: asks each to end, and after 5 s makes it (a
# compositor asked to end while it starts up may not).
stop_processes() {
  for p in "$@"; do kill "$p" 2>/dev/null; done
  for p in "$@"; do
    i=0
    while kill -0 "$p" 2>/dev/null && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
    kill -9 "$p" 2>/dev/null
    wait "$p" 2>/dev/null
  done
}

# ends_within SECONDS: waits for $app to end by itself; sets $status (or
# "running"). Clears $app once it has ended.
ends_within() {
  i=0
  while kill -0 "$app" 2>/dev/null && [ $i -lt $(($1 * 20)) ]; do sleep 0.05; i=$((i + 1)); done
  if kill -0 "$app" 2>/dev/null; then
    status=running
    return
  fi
  wait "$app"
  status=$?
  app=""
}

# ends_clean [WHAT]: $app ends by itself within 10 s with status 0 and a
# silent stderr; otherwise says so (naming WHAT ended it) and sets fail=1.
ends_clean() {
  ends_within 10
  [ "$status" = 0 ] || { echo "${1:+$1: }exit $status"; fail=1; }
  [ -s "$work/stderr" ] && { echo "stderr: $(head -c 300 "$work/stderr")"; fail=1; }
}

# report: the result line of a script that is one test, and its status.
report() {
  [ "$fail" -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
  exit "$fail"
}
