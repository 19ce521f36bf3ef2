#!/usr/bin/env bash
# Runs every benchmark binary of the build folder and prints its figures.
set -euo pipefail
build=${1:-build}
shopt -s nullglob
for b in "$build"/bench/*/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2
done
# Start-up and whole-run figures of the wizard itself.
if [ -x bench/app/run.sh ]; then
  echo "== wizard start-up and full run"
  bench/app/run.sh "$build"
fi
if [ -x bench/app/idle_wakeups.sh ]; then
  echo "== the idle wizard's wake-ups"
  bench/app/idle_wakeups.sh "$build"
fi
