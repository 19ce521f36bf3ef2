#!/usr/bin/env bash
# Configures and builds quietly: the whole output goes to DIR/configure.log and
# DIR/build.log, the terminal sees one progress line (a few lines when not on
# a terminal), and a failure shows the errors.
#
#   build.sh DIR [-DOPTION=VALUE...] [TARGET...]
set -uo pipefail
dir=$1
shift
options=() targets=()
for a in "$@"; do
  case $a in
    -D*) options+=("$a") ;;
    *) targets+=(--target "$a") ;;
  esac
done
jobs=${JOBS:-$(nproc)}
# The build's own make must not join the jobserver of the make that called us.
unset MAKEFLAGS MAKELEVEL MFLAGS

mkdir -p "$dir"
if ! cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >"$dir/configure.log" 2>&1; then
  cat "$dir/configure.log" >&2
  echo "configuring $dir failed (log: $dir/configure.log)" >&2
  exit 1
fi

what=${targets[*]:-everything}
echo "building ${what//--target /} in $dir/ (log: $dir/build.log)"
tty=0
[ -t 1 ] && tty=1
cmake --build "$dir" -j "$jobs" "${targets[@]}" 2>&1 | tee "$dir/build.log" | {
  shown=-1
  while IFS= read -r line; do
    [[ $line =~ ^\[\ *([0-9]+)%\] ]] || continue
    percent=${BASH_REMATCH[1]}
    if [ $tty -eq 1 ]; then
      printf '\r  %3d%%' "$percent"
    elif [ $((percent / 25)) -gt $shown ]; then
      shown=$((percent / 25))
      echo "  $percent%"
    fi
  done
  [ $tty -eq 1 ] && printf '\r\033[K'
}
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ]; then
  grep -E -A4 'error|Error [0-9]' "$dir/build.log" | head -n 80 >&2
  echo "the build failed (whole log: $dir/build.log)" >&2
  exit "$status"
fi
warnings=$(grep -c 'warning:' "$dir/build.log")
[ "$warnings" -eq 0 ] || echo "  $warnings compiler warnings (see $dir/build.log)"
exit 0
