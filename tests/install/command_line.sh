#!/bin/sh
# command_line.sh PROGRAM STATUS STREAM PATTERN ARGS...
# Runs PROGRAM ARGS with no display at all: it must exit with STATUS, print a
# line matching PATTERN on STREAM (out or err) and leave the other stream empty.
program=$1 status=$2 stream=$3 pattern=$4
shift 4
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=none "$program" "$@" >"$dir/out" 2>"$dir/err"
got=$?
fail=0
[ "$got" -eq "$status" ] || { echo "exit status $got, expected $status"; fail=1; }
other=err; [ "$stream" = err ] && other=out
grep -Eq -- "$pattern" "$dir/$stream" || { echo "no line matching '$pattern' on std$stream"; fail=1; }
[ ! -s "$dir/$other" ] || { echo "unexpected std$other:"; cat "$dir/$other"; fail=1; }
[ $fail -eq 0 ] || { echo "std$stream was:"; cat "$dir/$stream"; }
exit $fail
