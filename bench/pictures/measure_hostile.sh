#!/usr/bin/env bash
# Peak memory and time of ondra-picture on the hostile inputs, for every path
# it has: --info (recognise and decode), IN OUT.png (bytes to bitmap: make
# drawable, draw, write) and --frames 2 (the GIF canvas).
#   bench/pictures/measure_hostile.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: measure_hostile.sh BUILD_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/pictures/hostile_inputs" "$work" >/dev/null
tool="$build/tools/ondra-picture/ondra-picture"
mkdir -p "$work/frames"
# Elapsed seconds depend on how busy the machine is; CPU seconds (user and
# system) much less.
printf '%-32s %-8s %10s %8s %8s  %s\n' input path "peak KB" seconds "cpu s" result
for f in "$work"/*.*; do
  for path in info convert frames; do
    case $path in
      info) args=(--info "$f") ;;
      convert) args=("$f" "$work/out.png") ;;
      frames) [[ $f == *.gif ]] || continue; args=(--frames 2 "$f" "$work/frames") ;;
    esac
    result=$(/usr/bin/time -f '%M %e %U %S' -o "$work/time" "$tool" "${args[@]}" 2>&1 | head -c 40 | tr '\n' ' ' || true)
    read -r kb seconds user system < <(tail -n 1 "$work/time")
    cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')
    printf '%-32s %-8s %10s %8s %8s  %s\n' "$(basename "$f")" "$path" "$kb" "$seconds" "$cpu" "${result:-ok}"
  done
done
