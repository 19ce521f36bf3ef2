#!/bin/sh
# convert_test.sh ONDRA-PICTURE COMPARE-PNG INPUT GOLDEN
# Converts INPUT into a PNG in a temporary folder of its own and, unless
# GOLDEN is "-", compares the PNG with GOLDEN (compare-png's tolerance; with
# ONDRA_UPDATE_GOLDEN set the PNG is written to GOLDEN instead).
# ondra-picture's own output and exit status pass through.
program=$1 compare=$2 input=$3 golden=$4
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
"$program" "$input" "$work/out.png" || exit $?
[ "$golden" = - ] && exit 0
[ -n "${ONDRA_UPDATE_GOLDEN:-}" ] && mkdir -p "$(dirname "$golden")"
"$compare" "$golden" "$work/out.png"
