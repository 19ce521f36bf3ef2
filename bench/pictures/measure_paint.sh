#!/usr/bin/env bash
# Peak memory and time of a picture box painting the valid 8000 x 8000 PNG
# once, in each of its picture modes (0 own size, 1 stretched, 2 fitted):
#   bench/pictures/measure_paint.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: measure_paint.sh BUILD_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/pictures/hostile_inputs" "$work" >/dev/null
printf '%-6s %10s %8s %8s  %s\n' mode "peak KB" seconds "cpu s" result
for mode in 0 1 2; do
  result=$(/usr/bin/time -f '%M %e %U %S' -o "$work/time" "$build/bench/pictures/paint_picture" \
    "$work/png-valid-8000.png" "$mode" 2>&1 | tr '\n' ' ' || true)
  read -r kb seconds user system < <(tail -n 1 "$work/time")
  cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')
  printf '%-6s %10s %8s %8s  %s\n' "$mode" "$kb" "$seconds" "$cpu" "$result"
done
