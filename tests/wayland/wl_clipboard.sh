#!/bin/sh
# The clipboard and the primary selection on Wayland, both ways, with real
# keys: text selected in an edit box is the primary selection and, after
# Ctrl+C, the clipboard (as UTF-8 for other programs); Chinese copied by
# another program comes in with Ctrl+V (as GBK inside) and goes out again
# unchanged.
#
#   wl_clipboard.sh VELDRIN WL-TEST-INPUT
veldrin=$1
input=$2
tools="wl-copy wl-paste"
. "$(dirname "$0")/sway_session.sh"

start_app
[ -n "$window" ] || exit 1
fail=0
copier=""
# paste [-p]: what other programs get from the clipboard (or primary selection).
paste() { timeout 5 wl-paste -n "$@" 2>/dev/null; }
# expect_paste WANT WHAT [-p]: the clipboard holds WANT, looked at a few times.
expect_paste() {
  i=0
  while [ "$(paste $3)" != "$1" ] && [ $i -lt 20 ]; do sleep 0.1; i=$((i + 1)); done
  got=$(paste $3)
  [ "$got" = "$1" ] || { echo "$2: '$got', not '$1'"; fail=1; }
}
select_line() { key -P Shift_L -M shift -k Home -m shift -p Shift_L; }
copy() { key -P Control_L -M ctrl -k c -m ctrl -p Control_L; }

click 360 205
key banana
select_line
expect_paste banana "the selection as the primary selection" -p
copy
expect_paste banana "Ctrl+C"

wl-copy -f 中文字 &
copier=$!
expect_paste 中文字 "another program's copy"
click 360 236
key -P Control_L -M ctrl -k v -m ctrl -p Control_L
kill $copier 2>/dev/null
wait $copier 2>/dev/null
select_line
copy
expect_paste 中文字 "Chinese pasted in and copied out again"

key -P Escape -s 80 -p Escape
ends_clean
report
