#!/bin/sh
# install_tree.sh BUILD APP_ID WM_CLASS
# Installs BUILD under the prefix /usr into a scratch root (DESTDIR) in a
# temporary folder of its own and checks what lands there;
# desktop-file-validate and appstreamcli check the desktop entry and the
# metadata when they are installed.
build=$1 id=$2 class=$3
root=$(mktemp -d) || exit 1
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null || { echo "cmake --install failed"; exit 1; }
fail=0
check() { [ -e "$root/usr/$1" ] || { echo "missing: /usr/$1"; fail=1; }; }
for f in bin/veldrin bin/veldrin-drive bin/ondra-picture \
         share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/48x48/apps/$id.png share/icons/hicolor/256x256/apps/$id.png \
         share/man/man1/veldrin.1 share/man/man1/veldrin-drive.1 share/man/man1/ondra-picture.1; do
  check "$f"
done
# Nothing but the program is installed: no tests, benchmarks or build tools.
extra=$(cd "$root/usr/bin" && ls | grep -v -x -e veldrin -e veldrin-drive -e ondra-picture)
[ -z "$extra" ] || { echo "unexpected programs: $extra"; fail=1; }

# PNG width and height, big-endian at offsets 16 and 20 of the file.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'; }
for s in 48 256; do
  icon=$root/usr/share/icons/hicolor/${s}x$s/apps/$id.png
  [ -e "$icon" ] && [ "$(png_size "$icon")" != "${s}x$s" ] && { echo "$icon is $(png_size "$icon")"; fail=1; }
done

desktop=$root/usr/share/applications/$id.desktop
grep -qx "StartupWMClass=$class" "$desktop" || { echo "StartupWMClass is not $class"; fail=1; }
grep -qx "Icon=$id" "$desktop" || { echo "Icon is not $id"; fail=1; }
grep -q '^Name\[zh_CN\]=' "$desktop" || { echo "no Chinese name"; fail=1; }
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$root/usr/share/metainfo/$id.metainfo.xml" ||
  { echo "the metadata does not launch $id.desktop"; fail=1; }

skipped=""
if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$desktop" || fail=1
else
  skipped="$skipped desktop-file-validate"
fi
if command -v appstreamcli >/dev/null 2>&1; then
  appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >/dev/null ||
    { appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml"; fail=1; }
else
  skipped="$skipped appstreamcli"
fi
[ $fail -eq 0 ] || exit 1
# The files are right; report a skip when a validator was missing.
[ -z "$skipped" ] || { echo "not validated (missing:$skipped)"; exit 77; }
exit 0
