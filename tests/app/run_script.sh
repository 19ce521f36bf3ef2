#!/bin/sh
# Runs one whole-program script through veldrin-drive in a fresh folder and
# compares the transcript and the exit status with the expected ones: the
# status is the one the transcript's last line names (an "error:" line means
# 2, "exit -1" means 255).
#
#   run_script.sh DRIVER SCRIPT EXPECTED
driver=$1
script=$2
expected=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
"$driver" "$script" >transcript.txt 2>&1
status=$?
if ! diff -u "$expected" transcript.txt; then
  echo "transcript differs from $expected"
  exit 1
fi
last=$(tail -n 1 "$expected")
case "$last" in
  "exit "*) want=$(( ${last#exit } & 255 )) ;;
  error:*) want=2 ;;
  *) echo "the expected transcript must end with exit or error"; exit 1 ;;
esac
if [ "$status" -ne "$want" ]; then
  echo "exit status $status, expected $want"
  exit 1
fi
echo "1 passed, 0 failed"
