#!/usr/bin/env bash
# Packs a built tree into the Debian package and checks it: its files, the dependencies dpkg-shlibdeps
# found, the licences and notices, the screenshots, the desktop entry of the unpacked tree, and that the
# unpacked program starts, finds its assets and quits on SIGTERM with status 0.
# Usage: check-deb.sh BUILD_DIR
set -euo pipefail
build="$1"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$(mktemp -d)"
pid=""
cleanup() {
  [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "deb_package: $*" >&2
  exit 1
}

cd "$build"
cpack -G DEB -B "$work/out" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/out/rororoz_*_*.deb)
echo "built $(basename "$deb")"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/rororoz ./usr/bin/rororoz-export ./usr/bin/rororoz-ctl ./usr/share/dbus-1/services/com.zazazuv.app.service \
  ./usr/share/applications/com.zazazuv.app.desktop ./usr/share/metainfo/com.zazazuv.app.metainfo.xml \
  ./usr/share/icons/hicolor/32x32/apps/com.zazazuv.app.png \
  ./usr/share/icons/hicolor/128x128/apps/com.zazazuv.app.png \
  ./usr/share/icons/hicolor/256x256/apps/com.zazazuv.app.png \
  ./usr/lib/rororoz/librororoz-updater.so ./usr/lib/rororoz/librororoz-sound.so \
  ./usr/share/rororoz/assets/MyRingtone.mp3 ./usr/share/rororoz/images/logo-v2.png \
  ./usr/share/rororoz/fonts/ui/RororozUI-Regular.otf ./usr/share/rororoz/fonts/ui/RororozUI-Bold.otf \
  ./usr/share/rororoz/i18n/rororoz_en.qm \
  ./usr/share/rororoz/images/trims.txt ./usr/share/rororoz/images/logo-v2-48.png \
  ./usr/share/rororoz/images/logo-v2-96.png \
  ./usr/share/doc/rororoz/copyright ./usr/share/doc/rororoz/LICENSE ./usr/share/doc/rororoz/OFL-1.1.txt \
  ./usr/share/doc/rororoz/Apache-2.0.txt ./usr/share/rororoz/icons/remix/License \
  ./usr/share/rororoz/fonts/OFL.txt ./usr/share/rororoz/fonts/ui/OFL.txt ./usr/share/rororoz/assets/fonts/OFL.txt; do
  grep -qxF "$f" <<<"$contents" || fail "the package lacks $f"
done
if grep -q -e '/contact/' -e 'artgen-stamp' -e '/\.stamp$' -e '/\.inputs$' <<<"$contents"; then fail "review sheets or build stamps are packed"; fi

depends=$(dpkg-deb -f "$deb" Depends)
for lib in qt6-wayland libc6 libqt6core6 libqt6widgets6 libqt6dbus6 libqt6multimedia6 libsqlite3-0 libsodium23; do
  grep -qE "(^|[ ,])$lib( |,|$)" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
echo "Depends: $depends"

root="$work/root"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/com.zazazuv.app.desktop"

# The notices as the repository has them, and the screenshots kept there.
doc="$root/usr/share/doc/rororoz"
for pair in copyright:packaging/copyright LICENSE:LICENSE OFL-1.1.txt:LICENSES/OFL-1.1.txt \
  Apache-2.0.txt:LICENSES/Apache-2.0.txt; do
  cmp -s "$doc/${pair%%:*}" "$source_dir/${pair#*:}" || fail "usr/share/doc/rororoz/${pair%%:*} is not ${pair#*:}"
done
head -n 1 "$doc/copyright" | grep -qxF 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
grep -q 'GNU GENERAL PUBLIC LICENSE' "$doc/LICENSE" || fail "LICENSE is not the GPL"
shots=0
for shot in "$source_dir"/docs/screenshots/*.png; do
  cmp -s "$shot" "$doc/screenshots/$(basename "$shot")" || fail "the package lacks the screenshot $(basename "$shot")"
  shots=$((shots + 1))
done
((shots > 0)) || fail "no screenshots in docs/screenshots"
# Every bundled font and glyph is named by a paragraph of the copyright file of its own (not just by
# "Files: *", which is the project's own code).
patterns=$(awk '/^Files:/{sub(/^Files:/, ""); p=1} /^[^ ]/&&!/^Files:/{p=0} p{print}' "$doc/copyright" |
  tr -s ' ' '\n' | grep -v -e '^$' -e '^\*$')
while read -r f; do
  path=${f#./usr/}
  covered=""
  while read -r pattern; do
    # shellcheck disable=SC2053 # the pattern is a glob on purpose
    [[ "$path" == $pattern ]] && covered=1 && break
  done <<<"$patterns"
  [[ -n "$covered" ]] || fail "the copyright file does not name $path"
done < <(grep -E '\.(otf|ttf|ttc|svg)$' <<<"$contents")

export XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen
"$root/usr/bin/rororoz" >"$work/run.log" 2>&1 &
pid=$!
db="$XDG_CONFIG_HOME/com.zazazuv.app/zazazuv.db"
for _ in $(seq 1 600); do
  [[ -f "$db" ]] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
[[ -f "$db" ]] || { cat "$work/run.log" >&2; fail "the unpacked program did not start"; }
sleep 2 # the main window and its first page
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
[[ $status -eq 0 ]] || { cat "$work/run.log" >&2; fail "the unpacked program ended with status $status on SIGTERM"; }
if grep -qi -e 'asset' -e 'No such file' "$work/run.log"; then
  cat "$work/run.log" >&2
  fail "the unpacked program missed files"
fi

"$root/usr/bin/rororoz-export" --db "$db" --out "$work" >/dev/null
[[ -f "$work/sessions.csv" ]] || fail "the unpacked rororoz-export wrote nothing"
echo "deb_package: ok"
