# Sourced by the real-window scripts: starts a private Xvfb server (1024 x 768)
# with openbox on a free display and ends both with SIGTERM when the script
# exits, waiting for them so that no lock file is left behind. Exits 77
# (skipped) when a tool in $tools is missing. Real time is used only to wait
# for the server.
for tool in Xvfb openbox xdotool wmctrl $tools; do
  command -v $tool >/dev/null 2>&1 || { echo "$tool is missing"; exit 77; }
done
unset ONDRA_SCALE GDK_SCALE
# Under the leak checker the program's stderr must stay as silent as without
# it: suppressed leaks are not listed.
[ -n "$LSAN_OPTIONS" ] && export LSAN_OPTIONS="$LSAN_OPTIONS:print_suppressions=0"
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
# The server picks a free display itself and names it when it is ready, so two
# sessions started at once never share one.
Xvfb -displayfd 3 -screen 0 ${screen:-1024x768x24} -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
i=0
while ! grep -q '[0-9]' "$work/display" 2>/dev/null && [ $i -lt 200 ]; do sleep 0.05; i=$((i + 1)); done
grep -q '[0-9]' "$work/display" || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=:$(tr -dc '0-9' <"$work/display")
openbox >/dev/null 2>&1 &
wm=$!
i=0
while ! wmctrl -m >/dev/null 2>&1 && [ $i -lt 300 ]; do
  sleep 0.05
  i=$((i + 1))
done

# start_app: starts "$veldrin" with stderr in $work/stderr and sets $app and
# $window (empty when no window appeared within 30 s: a loaded machine starts
# the first program slowly).
start_app() {
  "$veldrin" 2>"$work/stderr" &
  app=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app" 2>/dev/null | head -n 1)
  if [ -z "$window" ]; then
    # Say what was there, so that a rare slow or stuck start can be told apart.
    if kill -0 "$app" 2>/dev/null; then
      echo "after 30 s the program still runs (state $(sed -n 's/^State:\t//p' /proc/$app/status 2>/dev/null)," \
        "threads $(ls /proc/$app/task 2>/dev/null | wc -l)); top-level windows:" \
        "$(wmctrl -lp 2>/dev/null | tr '\n' ';')"
    else
      echo "the program ended before a window appeared; stderr: $(head -c 300 "$work/stderr")"
    fi
    return 0
  fi
  # The window manager adopts the window a moment after it shows.
  i=0
  while ! wmctrl -l 2>/dev/null | grep -q "^0x0*$(printf %x "$window") " && [ $i -lt 50 ]; do
    sleep 0.05
    i=$((i + 1))
  done
  xdotool windowactivate --sync "$window" >/dev/null 2>&1
  sleep 0.2
}

# position: the window's "x,y" on the screen.
position() {
  xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9-]*,[0-9-]*\).*/\1/p'
}
