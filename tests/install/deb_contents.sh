#!/bin/sh
# deb_contents.sh DIR APP_ID
# The newest veldrin_*.deb in DIR (what `make deb` built) holds the program,
# its desktop files and man pages, and depends on the fonts and libraries it
# needs (the bitmap font recommended). Exits 77 (skipped) when no package was built or dpkg-deb is missing.
dir=$1 id=$2
command -v dpkg-deb >/dev/null 2>&1 || { echo "dpkg-deb is missing"; exit 77; }
deb=$(ls -t "$dir"/veldrin_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "no package in $dir (make deb builds one)"; exit 77; }
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
fail=0
for f in ./usr/bin/veldrin ./usr/bin/veldrin-drive ./usr/bin/ondra-picture \
         ./usr/share/applications/$id.desktop ./usr/share/metainfo/$id.metainfo.xml \
         ./usr/share/icons/hicolor/48x48/apps/$id.png ./usr/share/icons/hicolor/256x256/apps/$id.png \
         ./usr/share/man/man1/veldrin.1.gz ./usr/share/man/man1/veldrin-drive.1.gz \
         ./usr/share/man/man1/ondra-picture.1.gz ./usr/share/doc/veldrin/copyright; do
  echo "$contents" | grep -qx "$f" || { echo "$deb lacks $f"; fail=1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
for p in fonts-arphic-uming fonts-wqy-zenhei libsdl2-2.0-0 libfreetype6 libpng16-16; do
  echo "$depends" | grep -q "\\b$p\\b" || { echo "Depends lacks $p: $depends"; fail=1; }
done
# The bitmap Song face is preferred at 12 to 16 pixels, but a package must not
# depend on an X font package; without it the outlines of AR PL UMing serve.
dpkg-deb -f "$deb" Recommends | grep -q '\bxfonts-wqy\b' || { echo "Recommends lacks xfonts-wqy"; fail=1; }
exit $fail
