#!/bin/sh
# veldrin-drive's command line: help and version on standard output with
# status 0; a wrong command line gives the usage on standard error with
# status 2; a script error goes to standard error, the transcript stays on
# standard output.
#
#   drive_cli.sh DRIVER
driver=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail() { echo "$1"; exit 1; }

"$driver" --help >out.txt 2>err.txt || fail "--help: status $?"
grep -q '^usage: veldrin-drive \[--scale S\] SCRIPT' out.txt || fail "--help: no usage on standard output"
[ -s err.txt ] && fail "--help: writes to standard error"

"$driver" --version >out.txt 2>err.txt || fail "--version: status $?"
grep -q '^veldrin-drive [0-9]' out.txt || fail "--version: no version"

for args in "--frobnicate" "" "a b"; do
  # shellcheck disable=SC2086
  "$driver" $args >out.txt 2>err.txt
  status=$?
  [ "$status" -eq 2 ] || fail "'$args': status $status, expected 2"
  [ -s out.txt ] && fail "'$args': writes to standard output"
  grep -q '^usage: veldrin-drive \[--scale S\] SCRIPT' err.txt || fail "'$args': no usage on standard error"
done
"$driver" --frobnicate 2>&1 >/dev/null | grep -q 'unknown option --frobnicate' || fail "unknown option not named"
for scale in 0.5 5 wide ""; do
  "$driver" --scale "$scale" a.script >out.txt 2>err.txt
  [ $? -eq 2 ] || fail "--scale '$scale': status not 2"
  grep -q -- '--scale takes a number from 1 to 4' err.txt || fail "--scale '$scale': no reason on standard error"
done

"$driver" missing.script >out.txt 2>err.txt
[ $? -eq 2 ] || fail "missing script: status not 2"
[ -s out.txt ] && fail "missing script: writes to standard output"
grep -q '^error: cannot read missing.script' err.txt || fail "missing script: no error on standard error"

printf 'jump\n' >bad.script
"$driver" bad.script >out.txt 2>err.txt
[ $? -eq 2 ] || fail "bad script: status not 2"
grep -q '^error: line 1: unknown command "jump"' err.txt || fail "bad script: no error on standard error"
grep -q '^error' out.txt && fail "bad script: error on standard output"

# A script named with a leading dash, after "--".
printf 'jump\n' >-dash.script
"$driver" -- -dash.script >out.txt 2>err.txt
grep -q '^error: line 1: unknown command' err.txt || fail "-- does not end the options"
echo "1 passed, 0 failed"
