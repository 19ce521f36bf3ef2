#!/usr/bin/env bash
# Peak memory and time of a picture box painting each valid 8000 x 8000
# picture (PNG, JPEG, GIF, 1-bit PCX, all under 1 MB) once, in each of its
# picture modes (0 own size, 1 stretched, 2 fitted); the GIF once more through
# the animation player (mode "2 anim"):
#   bench/pictures/measure_paint.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: measure_paint.sh BUILD_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/pictures/hostile_inputs" "$work" >/dev/null
printf '%-22s %-6s %10s %8s %8s  %s\n' picture mode "peak KB" seconds "cpu s" result
for file in "$work"/*-valid-8000.*; do
  modes=(0 1 2)
  [[ $file == *.gif ]] && modes+=("2 anim")
  for mode in "${modes[@]}"; do
    args=("$file" "${mode% anim}")
    [[ $mode == *anim ]] && args+=(--animated)
    result=$(/usr/bin/time -f '%M %e %U %S' -o "$work/time" "$build/bench/pictures/paint_picture" \
      "${args[@]}" 2>&1 | tr '\n' ' ' || true)
    read -r kb seconds user system < <(tail -n 1 "$work/time")
    cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')
    printf '%-22s %-6s %10s %8s %8s  %s\n' "$(basename "$file")" "$mode" "$kb" "$seconds" "$cpu" "$result"
  done
done
