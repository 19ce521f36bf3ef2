# The session every real-window test runs in, sourced by the test: a private
# Xvfb server (1024 x 768, or $screen as WxHxD) on a display it picks itself,
# with openbox (unless $no_wm is set), both ended with SIGTERM and waited for
# when the script exits, so that no lock file is left behind. Exits 77
# (skipped) when a tool is missing: Xvfb, openbox, xdotool, wmctrl and those
# named in $tools.
#
# Real time is used only to wait, and every wait polls for its condition with
# one limit ($wait_limit seconds, 30: a sanitizer build on a loaded machine
# starts and ends slowly). Coordinates come from the window's own geometry.
#
# Sets DISPLAY and $work (a temporary folder, removed at the end), and gives:
#   poll CONDITION...     runs CONDITION every 50 ms until it holds; status 1
#                         when it still does not after $wait_limit seconds
#   start_app [ARGS]      starts "$veldrin" (stderr in $work/stderr), sets $app
#                         and $window, $wx, $wy (empty when no window showed)
#   ends                  waits for $app to end by itself; sets $status (the
#                         exit status, or "running") and clears $app
#   position              the window's "x,y" on the screen
#   click_at X Y          a click (press, 50 ms, release) at a point of the window
#   press KEY             a real key press: down, 80 ms, up
#   check_ended WHAT      after ends: "" when $app ended with status 0 and a
#                         silent stderr, else what went wrong, in $problem
for tool in Xvfb xdotool wmctrl $tools; do
  command -v $tool >/dev/null 2>&1 || { echo "$tool is missing"; exit 77; }
done
[ -n "$no_wm" ] || command -v openbox >/dev/null 2>&1 || { echo "openbox is missing"; exit 77; }
unset ONDRA_SCALE GDK_SCALE
# Under the leak checker the program's stderr must stay as silent as without
# it: suppressed leaks are not listed.
[ -n "$LSAN_OPTIONS" ] && export LSAN_OPTIONS="$LSAN_OPTIONS:print_suppressions=0"
wait_limit=${wait_limit:-30}
work=$(mktemp -d)
xvfb=""; wm=""; app=""
stop_session() {
  for p in $app $wm $xvfb; do kill "$p" 2>/dev/null; done
  for p in $app $wm $xvfb; do wait "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap stop_session EXIT
# A timeout's SIGTERM ends the script through its exit trap as well.
trap 'exit 1' INT TERM HUP

poll() {
  _i=0
  while ! "$@"; do
    [ $_i -ge $((wait_limit * 20)) ] && return 1
    sleep 0.05
    _i=$((_i + 1))
  done
}

# The server picks a free display itself and names it when it is ready, so two
# sessions started at once never share one.
Xvfb -displayfd 3 -screen 0 ${screen:-1024x768x24} -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
display_named() { grep -q '[0-9]' "$work/display" 2>/dev/null || ! kill -0 "$xvfb" 2>/dev/null; }
poll display_named
grep -q '[0-9]' "$work/display" || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=:$(tr -dc '0-9' <"$work/display")
# openbox answers wmctrl while it still starts up, and a window mapped then
# may never be managed nor mapped (SDL then waits for good in SDL_ShowWindow
# for the window to show): it runs its startup command only once it is ready.
wm_ready() { [ -e "$work/wm_ready" ] || ! kill -0 "$wm" 2>/dev/null; }
if [ -z "$no_wm" ]; then
  openbox --startup "touch $work/wm_ready" >/dev/null 2>&1 &
  wm=$!
  poll wm_ready
  [ -e "$work/wm_ready" ] || { echo "openbox did not start"; exit 1; }
fi

# The program's window: its visible top-level window larger than one pixel.
# (Its hidden tip window is 1 x 1 and carries the same _NET_WM_PID; waiting to
# activate that one would wait for good.)
found_window() {
  kill -0 "$app" 2>/dev/null || return 0
  for w in $(xdotool search --onlyvisible --pid "$app" 2>/dev/null); do
    g=$(xdotool getwindowgeometry "$w" 2>/dev/null | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
    set -- $g
    if [ "${1:-0}" -gt 1 ] && [ "${2:-0}" -gt 1 ]; then
      window=$w
      return 0
    fi
  done
  return 1
}
adopted() { wmctrl -l 2>/dev/null | grep -q "^0x0*$(printf %x "$window") "; }
active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]; }

start_app() {
  "$veldrin" "$@" 2>"$work/stderr" &
  app=$!
  window=""; wx=""; wy=""
  poll found_window
  if [ -z "$window" ]; then
    # Say what was there, so that a slow start, a stuck one and an early end
    # can be told apart.
    if kill -0 "$app" 2>/dev/null; then
      echo "after $wait_limit s the program still runs (state $(sed -n 's/^State:\t//p' /proc/$app/status 2>/dev/null)," \
        "threads $(ls /proc/$app/task 2>/dev/null | wc -l)) without a visible window; its windows:" \
        "$(xdotool search --pid "$app" 2>/dev/null | tr '\n' ' ')"
    else
      echo "the program ended before a window appeared; stderr: $(head -c 300 "$work/stderr")"
    fi
    return 0
  fi
  if [ -z "$no_wm" ]; then
    # The window manager adopts the window a moment after it shows, and
    # activates it (asked once more, in case the request came too early).
    poll adopted
    active || xdotool windowactivate "$window" >/dev/null 2>&1
    poll active
  fi
  pos=$(position)
  wx=${pos%,*}; wy=${pos#*,}
}

gone() { ! kill -0 "$app" 2>/dev/null; }
ends() {
  poll gone
  if kill -0 "$app" 2>/dev/null; then
    status=running
    return
  fi
  wait "$app"
  status=$?
  app=""
}

check_ended() {
  problem=""
  ends
  if [ "$status" = running ]; then
    problem="$1: the program did not end"
    kill "$app" 2>/dev/null
    wait "$app" 2>/dev/null
    app=""
  elif [ "$status" -ne 0 ]; then
    problem="$1: exit status $status"
  fi
  [ -s "$work/stderr" ] && problem="${problem:-$1:} stderr: $(head -c 300 "$work/stderr" | tr '\n' ' ')"
}

position() {
  xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9-]*,[0-9-]*\).*/\1/p'
}

click_at() {
  xdotool mousemove $((wx + $1)) $((wy + $2)) mousedown 1
  sleep 0.05
  xdotool mouseup 1
}

press() {
  xdotool keydown "$1"
  sleep 0.08
  xdotool keyup "$1"
}
