#!/usr/bin/env bash
# Builds the Debian package from debian/ in a copy of the sources under DIR
# (dpkg-buildpackage writes next to the source folder, so the tree stays
# clean), checks it with lintian and lists what it holds.
#
#   build-deb.sh DIR
set -euo pipefail
dir=$1
version=$(dpkg-parsechangelog -S Version)
src=$dir/veldrin-$version
rm -rf "$src"
mkdir -p "$src"
# The tracked sources and new files not ignored, without any build folder.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$src"
else
  tar -c --exclude='./build*' --exclude=./.git . | tar -x -C "$src"
fi
rm -f "$dir"/veldrin_*
unset MAKEFLAGS MAKELEVEL MFLAGS
echo "building the package in $src (log: $dir/build.log)"
if ! (cd "$src" && DEB_BUILD_OPTIONS="parallel=${JOBS:-$(nproc)}" dpkg-buildpackage -us -uc -b) >"$dir/build.log" 2>&1; then
  tail -n 40 "$dir/build.log" >&2
  echo "dpkg-buildpackage failed (whole log: $dir/build.log)" >&2
  exit 1
fi
deb=$(ls "$dir"/veldrin_"$version"_*.deb)
echo "built $deb"
lintian --fail-on error "$deb"
tests/install/deb_contents.sh "$dir" "$(sed -n 's/^set(VELDRIN_APP_ID \(.*\))$/\1/p' CMakeLists.txt)"
echo "install it with: sudo apt install ./$deb"
