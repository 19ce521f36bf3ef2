#!/usr/bin/env bash
# Runs the test suite of a build folder and prints only what matters: failing
# tests with their output, then the summary. The whole output is in
# DIR/test.log.
#
#   run-tests.sh DIR [CTEST-ARGUMENT...]
set -uo pipefail
dir=$1
shift
jobs=${JOBS:-$(nproc)}
tty=0
[ -t 1 ] && tty=1
echo "running the tests of $dir/ (log: $dir/test.log)"
(cd "$dir" && ctest --output-on-failure -j "$jobs" "$@") 2>&1 | tee "$dir/test.log" | {
  show=0 done=0 last=x
  say() {
    # Never two blank lines in a row.
    [ -z "$1" ] && [ -z "$last" ] && return
    [ $tty -eq 1 ] && printf '\r\033[K'
    echo "$1"
    last=$1
  }
  while IFS= read -r line; do
    if [[ $line =~ ^\ *[0-9]+/[0-9]+\ Test\ +#[0-9]+: ]]; then
      done=$((done + 1))
      if [[ $line == *"***"* || $line == *"Not Run"* ]]; then
        say "$line"
        show=1
      else
        show=0
        [ $tty -eq 1 ] && printf '\r  %d tests' "$done"
      fi
    elif [[ $line =~ tests\ passed|tests\ failed ]]; then
      say ""
      say "$line"
      show=2
    elif [[ $line =~ ^\ *Start\ +[0-9]+: ]]; then
      [ $show -eq 2 ] || show=0
    elif [ $show -ne 0 ] && [[ $line != "Total Test time"* ]]; then
      say "$line"
    fi
  done
}
exit "${PIPESTATUS[0]}"
