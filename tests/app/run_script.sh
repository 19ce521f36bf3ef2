#!/bin/sh
# Runs one whole-program script through veldrin-drive in a fresh folder and
# compares the transcript and the exit status with the expected ones: the
# status is the one the transcript's last line names (an "error:" line means
# 2, "exit -1" means 255). Every picture the script's "shot" lines write is
# compared with the committed one of the same name in GOLDEN (compare-png's
# tolerance), and every committed one must have been written; with
# ONDRA_UPDATE_GOLDEN=1 the pictures are copied there instead.
#
# With SCALE the script runs at that device scale and must give the same
# transcript; its pictures are compared only with those committed in
# GOLDEN@SCALE (when that folder exists), and ONDRA_UPDATE_GOLDEN only
# refreshes the ones already there.
#
#   run_script.sh DRIVER SCRIPT EXPECTED COMPARE-PNG GOLDEN [SCALE]
driver=$1
script=$2
expected=$3
compare=$4
golden=$5
scale=${6:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
if [ -n "$scale" ]; then
  "$driver" --scale "$scale" "$script" >transcript.txt 2>&1
  status=$?
  golden="$golden@$scale"
else
  "$driver" "$script" >transcript.txt 2>&1
  status=$?
fi
if ! diff -u "$expected" transcript.txt; then
  echo "transcript differs from $expected"
  exit 1
fi
last=$(tail -n 1 "$expected")
case "$last" in
  "exit "*) want=$(( ${last#exit } & 255 )) ;;
  error:*) want=2 ;;
  *) echo "the expected transcript must end with exit or error"; exit 1 ;;
esac
if [ "$status" -ne "$want" ]; then
  echo "exit status $status, expected $want"
  exit 1
fi
for shot in *.png; do
  [ -e "$shot" ] || break
  [ -n "$scale" ] && [ ! -e "$golden/$shot" ] && continue
  [ -n "${ONDRA_UPDATE_GOLDEN:-}" ] && mkdir -p "$golden"
  if [ -z "${ONDRA_UPDATE_GOLDEN:-}" ] && [ ! -e "$golden/$shot" ]; then
    echo "no committed picture $golden/$shot"
    exit 1
  fi
  "$compare" "$golden/$shot" "$shot" || { echo "$shot differs from $golden/$shot"; exit 1; }
done
if [ -d "$golden" ]; then
  for committed in "$golden"/*.png; do
    [ -e "$committed" ] || break
    name=$(basename "$committed")
    [ -e "$name" ] || { echo "the script wrote no $name"; exit 1; }
  done
fi
echo "1 passed, 0 failed"
