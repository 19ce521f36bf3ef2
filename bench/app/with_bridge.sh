#!/bin/sh
# Part of run.sh, run inside its own D-Bus session: start-up of veldrin with
# the accessibility bridge loaded, and the idle program's CPU time with the
# bridge after a client has walked its whole tree. Takes SHIM, RUNS, WORK and
# VELDRIN from run.sh.
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'; }

# The accessibility bus and its registry run before the program starts, as
# on a desktop.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
python=/usr/bin/python3
[ -x $python ] || python=python3
$python -c "import pyatspi; pyatspi.Registry.getDesktop(0).childCount" 2>/dev/null

# Runs with and without the bridge alternate, so that both meet the same
# machine.
: >"$WORK/bridge"
: >"$WORK/nobridge"
for i in $(seq "$RUNS"); do
  VELDRIN_BENCH_OUT=$WORK/nobridge VELDRIN_BENCH_T0=$(date +%s%N) NO_AT_BRIDGE=1 LD_PRELOAD="$SHIM" "$VELDRIN" >/dev/null 2>&1
  VELDRIN_BENCH_OUT=$WORK/bridge VELDRIN_BENCH_T0=$(date +%s%N) LD_PRELOAD="$SHIM" "$VELDRIN" >/dev/null 2>&1
done
for run in nobridge bridge; do
  ms=$(cut -d' ' -f1 "$WORK/$run" | median)
  kb=$(cut -d' ' -f2 "$WORK/$run" | median)
  cpu=$(cut -d' ' -f3 "$WORK/$run" | median)
  if [ $run = bridge ]; then what="with the accessibility bridge"; else what="in the same session, bridge off"; fi
  echo "veldrin $what: first frame after $ms ms ($cpu ms CPU), peak memory $((kb / 1024)) MB ($kb KB)"
done

# Idle with the bridge: a client walks the whole tree once, then the program
# is left alone for ten seconds.
"$VELDRIN" >/dev/null 2>&1 &
app=$!
$python - "$app" <<'PY' 2>/dev/null
import sys, time, pyatspi
pid = int(sys.argv[1])
end = time.monotonic() + 10
def walk(o):
    n = 1
    for c in o:
        if c is not None:
            n += walk(c)
    return n
while time.monotonic() < end:
    d = pyatspi.Registry.getDesktop(0)
    apps = [a for a in d if a is not None and a.get_process_id() == pid]
    if apps:
        print("objects walked: %d" % walk(apps[0]))
        break
    time.sleep(0.05)
PY
hz=$(getconf CLK_TCK)
before=$(awk '{ print $14 + $15 }' /proc/$app/stat)
sleep 10
after=$(awk '{ print $14 + $15 }' /proc/$app/stat)
kill $app 2>/dev/null
wait $app 2>/dev/null
echo "veldrin idle with the accessibility bridge: $(( (after - before) * 1000 / hz )) ms CPU in 10 s"

# The same without the bridge, for comparison.
NO_AT_BRIDGE=1 "$VELDRIN" >/dev/null 2>&1 &
app=$!
sleep 1
before=$(awk '{ print $14 + $15 }' /proc/$app/stat)
sleep 10
after=$(awk '{ print $14 + $15 }' /proc/$app/stat)
kill $app 2>/dev/null
wait $app 2>/dev/null
echo "veldrin idle without the bridge: $(( (after - before) * 1000 / hz )) ms CPU in 10 s"
