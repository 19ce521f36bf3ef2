#!/bin/sh
# The wizard walked end to end in a native Wayland window, as a person does:
# Chinese committed through an input method (with its pre-edit text shown
# first), Latin and Chinese typed on a keyboard, clicks on edit boxes, radio
# buttons, check boxes and buttons, a message box answered with Enter, the
# pointer resting on a choice until it is chosen, and the answer. Each step
# is checked on a screenshot (the page changed, the typed text is there);
# WL_TEST_SHOTS=DIR keeps the screenshots to look at.
#
#   wl_walk.sh VELDRIN WL-TEST-INPUT
veldrin=$1
input=$2
. "$(dirname "$0")/sway_session.sh"
shots=${WL_TEST_SHOTS:-$work}

start_app
[ -n "$window" ] || exit 1
fail=0
n=0
# snap NAME: a screenshot of the window as $work/NAME.ppm (and PNG in $shots).
snap() {
  sleep 0.3
  grim -t ppm -g "$wx,$wy 700x450" "$work/$1.ppm"
  [ "$shots" = "$work" ] || grim -g "$wx,$wy 700x450" "$shots/$1.png"
}
# title: the digest of the page's title area of the last screenshot.
title() { ink "$work/$1.ppm" 130 100 580 300 | cut -d' ' -f2; }
heading() { ink "$work/$1.ppm" 130 110 580 150 | cut -d' ' -f2; }
expect_text() {  # NAME X0 Y0 X1 Y1 WHAT
  count=$(ink "$work/$1.ppm" $2 $3 $4 $5 | cut -d' ' -f1)
  [ "$count" -gt 10 ] || { echo "$6: nothing drawn there ($count dark pixels)"; fail=1; }
}
expect_new_page() {  # BEFORE AFTER WHAT
  [ "$(title "$1")" != "$(title "$2")" ] || { echo "$3: the page did not change"; fail=1; }
}

# Step 1: three choices.
snap step1
click 360 205
"$input" ime 苹果 pingguo || fail=1
click 360 236
key banana
click 360 267
key 橙子
snap step1-typed
expect_text step1-typed 342 192 448 218 "苹果 through the input method"
expect_text step1-typed 342 223 448 249 "banana on the keyboard"
expect_text step1-typed 342 254 448 280 "橙子 on the keyboard"
click 318 335
snap step2
expect_new_page step1 step2 "step 1 -> 2"
# Step 2: the next step before every choice is scored asks to finish first.
click 511 197
click 415 229
click 318 335
snap step2-box
key -P Return -s 80 -p Return
click 463 262
click 318 335
snap step3
expect_new_page step2 step3 "step 2 -> 3"
# Step 3: views, one with a Backspace.
click 450 199
"$input" ime 很好吃啊 henhaochi || fail=1
click 450 231
key yes
click 450 263
key hmmm
key -k BackSpace
snap step3-typed
expect_text step3-typed 350 190 566 210 "很好吃啊 through the input method"
click 318 335
snap step4
expect_new_page step3 step4 "step 3 -> 4"
# Step 4: resting on the second choice chooses it after two seconds.
"$input" pointer move $((wx + 350)) $((wy + 240)) sleep 100 move $((wx + 355)) $((wy + 245))
i=0
while :; do
  snap step5
  [ "$(heading step4)" != "$(heading step5)" ] && break
  [ $i -ge 20 ] && break
  i=$((i + 1))
done
expect_new_page step4 step5 "resting on a choice"
# Step 5: doubts about steps 1 and 3, then on to the answer.
click 146 184
click 146 232
click 318 335
snap step6
expect_new_page step5 step6 "step 5 -> 6"
click 318 335
snap step7
expect_new_page step6 step7 "step 6 -> 7"
click 318 335
snap answer
expect_new_page step7 answer "the answer"
expect_text answer 160 215 560 275 "the answer"
click 350 328
ends_clean
report
