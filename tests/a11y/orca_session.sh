# Orca itself, for the screen-reader tests of each desktop (real_orca.sh on
# X, real_orca_wayland.sh on Wayland): sourced by them, it defines functions
# only. Orca 43 runs in the test's private D-Bus session with the
# accessibility bus, speaking through speech-dispatcher's silent dummy output
# and logging what it says ("SPEECH OUTPUT" lines of its debug log); each
# check waits, for a bounded time, until Orca has said the line.
#
#   orca_check          before the private session: exits 77 (skipped) when a
#                       tool is missing, or when Orca already runs for this
#                       user (Orca refuses to start beside another and its
#                       --replace would end that one)
#   orca_start          in the session, once the desktop runs ($work is the
#                       test's folder)
#   walk_wizard         the whole wizard by keyboard, once the program ($app,
#                       its stderr in $work/stderr) has the active window;
#                       returns the status of the test. The script gives
#                       press KEY... (keys down in order, then up in reverse,
#                       as a hand does; X keysym names) and calls mark before
#                       starting the program, so that its title is heard.
#
# For a look at what Orca says: ORCA_EXPLORE="Tab Tab Insert+t ..." presses
# those keys instead of the walk and prints Orca's lines after each;
# ORCA_KEEP_LOG=FILE keeps Orca's whole debug log.

orca_check() {
  for tool in orca speech-dispatcher dbus-run-session script pgrep; do
    command -v $tool >/dev/null 2>&1 || { echo "$tool is missing"; exit 77; }
  done
  [ -x /usr/libexec/at-spi-bus-launcher ] || { echo "at-spi2-core is missing"; exit 77; }
  [ -x /usr/lib/speech-dispatcher-modules/sd_dummy ] || { echo "speech-dispatcher's dummy module is missing"; exit 77; }
  if pgrep -u "$(id -u)" -x orca >/dev/null 2>&1; then echo "Orca already runs for this user"; exit 77; fi
}

# within N CONDITION...: runs CONDITION every 50 ms until it holds, for at most N tenths of a second.
within() {
  limit=$1; shift
  i=0
  while ! "$@"; do
    [ $i -ge $((limit * 2)) ] && return 1
    sleep 0.05
    i=$((i + 1))
  done
}

alive() { for p in "$@"; do kill -0 "$p" 2>/dev/null && return 0; done; return 1; }
stop_orca() {
  [ -n "$ORCA_KEEP_LOG" ] && cp "$log" "$ORCA_KEEP_LOG" 2>/dev/null
  # Orca itself is the child of script(1): it is ended first and waited for,
  # so that the next test finds no Orca running.
  reader=""
  [ -n "$orca" ] && reader=$(pgrep -P "$orca" 2>/dev/null)
  for p in $app $reader $orca $speechd; do kill "$p" 2>/dev/null; done
  # Orca may not heed SIGTERM while it waits on the bus.
  i=0
  while [ $i -lt 40 ] && alive $reader $orca; do sleep 0.05; i=$((i + 1)); done
  for p in $reader $orca; do kill -9 $p 2>/dev/null; done
  for p in $app $orca $speechd; do wait "$p" 2>/dev/null; done
  i=0
  while [ $i -lt 40 ] && alive $reader; do sleep 0.05; i=$((i + 1)); done
}

# orca_start: speech-dispatcher and Orca, ready to speak; both are ended
# (with the program and, when one runs, the desktop session) at exit.
orca_start() {
  orca=""; speechd=""
  if command -v stop_session >/dev/null 2>&1; then trap 'stop_orca; stop_session' EXIT
  else trap stop_orca EXIT; fi
  trap 'exit 1' INT TERM HUP
  mkdir -p "$work/home" "$work/speechd/log" "$work/orca"
  export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" GSETTINGS_BACKEND=memory
  # A Wayland desktop keeps its runtime folder: its socket is named there.
  if [ -z "$WAYLAND_DISPLAY" ]; then
    mkdir -p "$work/run"
    chmod 700 "$work/run"
    export XDG_RUNTIME_DIR="$work/run"
  fi
  unset AT_SPI_BUS_ADDRESS NO_AT_BRIDGE

  # Speech: the dummy module, into the null sound device.
  printf '%s\n' 'AddModule "dummy" "sd_dummy" ""' 'DefaultModule dummy' 'AudioOutputMethod "alsa"' \
    'AudioALSADevice "null"' >"$work/speechd/speechd.conf"
  speech-dispatcher -s -t 0 -C "$work/speechd" -m /usr/lib/speech-dispatcher-modules -c unix_socket \
    -S "$work/speechd.sock" -L "$work/speechd/log" >/dev/null 2>&1 &
  speechd=$!
  export SPEECHD_ADDRESS="unix_socket:$work/speechd.sock"
  within 100 test -S "$work/speechd.sock" || { echo "speech-dispatcher did not start"; exit 1; }

  log=$work/orca.log
  # Orca writes its debug log through Python's buffer, line by line only to a
  # terminal: it logs to the terminal script(1) gives it, and script writes
  # each line to the log at once.
  script -q -f -e -c "exec orca -d braille -u '$work/orca' --debug-file /dev/tty" "$log" >/dev/null 2>&1 </dev/null &
  orca=$!
  ready() { grep -q "SPEECH OUTPUT: .Screen reader on" "$log" 2>/dev/null; }
  within 300 ready || { echo "Orca did not start:"; tail -n 5 "$log"; exit 1; }
}

# ---- speech
# Orca's spoken lines, one a line, without its quoting.
spoken() { sed -n "s/^.*SPEECH OUTPUT: '\(.*\)' *\[*{.*$/\1/p" "$log"; }
mark() { from=$(spoken | wc -l); }
said_since() { spoken | tail -n +$((from + 1)) | grep -q -- "$1"; }
# hear PATTERN WHAT: Orca says a line matching PATTERN (a grep pattern)
# since the last mark, within 10 s.
hear() {
  if ! within 100 said_since "$1"; then
    echo "FAIL: $2: no line like '$1'; Orca said:"
    spoken | tail -n +$((from + 1)) | sed 's/^/  | /'
    fail=1
  fi
}
# typed WORD: types an ASCII word key by key; Orca echoes each key.
typed() {
  word=$1
  while [ -n "$word" ]; do
    rest=${word#?}
    mark
    press "${word%"$rest"}"
    hear "^${word%"$rest"} *$" "the echo of ${word%"$rest"}"
    word=$rest
  done
}
# What Orca said after echoing the last Tab pressed (lines said before the
# echo belong to the focus before it).
after_tab() { spoken | tail -n +$((from + 1)) | sed '0,/^tab *$/d'; }
said_after_tab() { after_tab | grep -q -- "$1"; }
# next PATTERN WHAT: one Tab; Orca names the control that gets the focus.
next() {
  mark
  press Tab
  if ! within 100 said_after_tab "$1"; then
    echo "FAIL: $2: no line like '$1' after the Tab; Orca said:"
    spoken | tail -n +$((from + 1)) | sed 's/^/  | /'
    fail=1
  fi
}
# tab_to PATTERN: Tab until Orca names a control like PATTERN (at most 12).
# Orca's line for a control ends with its role.
tab_to() {
  n=0
  while [ $n -lt 12 ]; do
    mark
    press Tab
    within 50 said_after_tab '\(entry\|button\|check box\)\.\? *$'
    said_after_tab "$1" && return 0
    n=$((n + 1))
  done
  echo "FAIL: no Tab reached '$1'"
  fail=1
}

# walk_wizard: ORCA_EXPLORE's keys, or the walk; its status is the test's.
walk_wizard() {
  fail=0
  if [ -n "$ORCA_EXPLORE" ]; then
    sleep 3
    for k in $ORCA_EXPLORE; do mark; echo "== $k"; press $(echo "$k" | tr '+' ' '); sleep 1.2; spoken | tail -n +$((from + 1)); done
    cp "$log" /tmp/orca-explore.log
    return 0
  fi
  # The window's title, then the focused entry.
  hear "^Veldrin1.0版本 frame" "the window's title as it opens"
  hear "^第一个选择 entry" "the focused entry as the window opens"
  # Orca's own commands work in the window: the time, and flat review of
  # the step (the current line, then the lines above it up to the heading).
  mark
  press Insert t
  hear "^[0-9]\{1,2\}:[0-9][0-9]" "Insert+T (the time)"
  mark
  press KP_Up
  hear "第一个选择" "flat review's current line"
  press KP_Home
  press KP_Home
  hear "^第一步：请给出三个选择" "flat review up to the heading"

  # Step 1: typed text is echoed; Enter does nothing here (the window has
  # no default button and Enter does not move the focus); two whole rounds
  # of Tab name every control.
  typed apple
  press Return
  for round in 1 2; do
    next "^第二个选择 entry" "round $round: the second entry"
    next "^第三个选择 entry" "round $round: the third entry"
    next "^有选择了！ push button" "round $round: 有选择了！"
    next "^放弃选择 push button" "round $round: 放弃选择"
    next "^进行下一步 push button" "round $round: 进行下一步"
    next "^第一个选择 entry" "round $round: the first entry"
  done
  mark
  press Shift_L Tab
  hear "^进行下一步 push button" "Shift+Tab: back to 进行下一步"
  # Two entries empty: the alert, its button, and where the focus went back.
  tab_to "^进行下一步 push button"
  mark
  press space
  hear "^alert 请填写完整！" "the alert with its text"
  hear "^确定 push button" "the alert's button"
  mark
  press space
  hear "^进行下一步 push button" "the focus back on the button after the alert"
  tab_to "^第二个选择 entry"
  typed banana
  tab_to "^第三个选择 entry"
  typed orange

  # Step 2: the heading once, the groups by their rows, positions in a group.
  tab_to "^进行下一步 push button"
  mark
  press space
  hear "^第二步：给三个选择评分 panel" "step 2's heading"
  tab_to "^选择1：apple panel"
  hear "^1分" "the first score"
  mark
  press KP_Enter
  hear "^1 of 3" "Where Am I: the position in the group"
  mark
  press space
  hear "^selected" "the score chosen"
  next "^2分" "the second score"
  mark
  press KP_Enter
  hear "^选择1：apple" "Where Am I: the group"
  hear "^2 of 3" "Where Am I: the second of three"
  tab_to "^选择2：banana panel"
  press space
  tab_to "^选择3：orange panel"
  press space

  # Step 3: the entries named by their rows.
  tab_to "^进行下一步 push button"
  mark
  press space
  hear "^第三步：说说这三件事的看法 panel" "step 3's heading"
  hear "^选择1：apple 看法： entry" "the first view, by its row"
  typed good
  next "^有选择了！ push button" "the button after the first view"
  tab_to "^选择2：banana 看法： entry"

  # Step 4: the tiles; choosing one moves on.
  tab_to "^进行下一步 push button"
  mark
  press space
  hear "^第四步：尝试选择一下 panel" "step 4's heading"
  hear "^选择1：apple toggle button not pressed" "the first tile"
  tab_to "^选择2：banana toggle button"
  mark
  press space
  hear "^第五步：对前面的哪个步骤有疑惑？ panel" "step 5's heading"

  # Step 5: no doubts (the box that says so is checked); the question; the
  # decoy; the answer; the end.
  tab_to "^我对前面的步骤没有任何疑惑！ check box checked"
  tab_to "^进行下一步 push button"
  mark
  press space
  hear "^马上有答案了！确定要查看吗？ panel" "the question's heading"
  tab_to "^进行下一步 push button"
  mark
  press space
  hear "^你的选择是： panel" "the decoy's heading"
  hear "^OK push button" "the decoy's only button"
  mark
  press space
  hear "^其实这才是答案 panel" "the answer's heading"
  hear "^退出软件 push button" "the answer's only button"
  press space
  i=0
  while kill -0 "$app" 2>/dev/null && [ $i -lt 200 ]; do sleep 0.05; i=$((i + 1)); done
  if kill -0 "$app" 2>/dev/null; then
    echo "FAIL: the program still runs after 退出软件"
    fail=1
  else
    wait "$app"
    status=$?
    [ $status -eq 0 ] || { echo "FAIL: the program ended with $status"; fail=1; }
  fi
  app=""
  if [ -s "$work/stderr" ]; then echo "FAIL: standard error of the program:"; cat "$work/stderr"; fail=1; fi
  [ $fail -eq 0 ] && echo "the whole wizard walked with Orca"
  return $fail
}
