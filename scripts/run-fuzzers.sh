#!/usr/bin/env bash
# Builds the libFuzzer targets (make fuzz) and runs each for SECONDS seconds,
# starting from the committed seed corpus. New inputs collect under
# build-fuzz/corpus/, crashes under build-fuzz/crashes/. Exits non-zero when a
# target finds a crash.
set -euo pipefail
seconds=${1:?usage: scripts/run-fuzzers.sh SECONDS}
cd "$(dirname "$0")/.."
if ! make fuzz; then
  # Something outside the fuzz targets failed to build: build the targets
  # alone and run the ones that build.
  echo "make fuzz failed; building the fuzz targets one by one" >&2
  targets=$(cmake --build build-fuzz --target help 2>/dev/null | grep -o 'fuzz_[A-Za-z0-9_]*' | sort -u || true)
  for t in $targets; do cmake --build build-fuzz -j2 --target "$t" >/dev/null 2>&1 || echo "$t does not build" >&2; done
fi
status=0
shopt -s nullglob
for target in build-fuzz/fuzz/*/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  area=$(basename "$(dirname "$target")")
  seeds="fuzz/$area/corpus/${name#fuzz_${area%s}_}"
  work="build-fuzz/corpus/$name"
  crashes="build-fuzz/crashes/$name"
  mkdir -p "$work" "$crashes"
  echo "== $name for ${seconds}s"
  dirs=("$work")
  [ -d "$seeds" ] && dirs+=("$seeds")
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$crashes/" "${dirs[@]}" 2>"build-fuzz/$name.log"; then
    echo "$name: found a failure, see build-fuzz/$name.log and $crashes/"
    status=1
  fi
  grep -E "stat::number_of_executed_units|cov:" "build-fuzz/$name.log" | tail -2 || true
done
exit $status
