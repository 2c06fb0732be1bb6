#!/usr/bin/env bash
# The Debian package that CPack builds: its name, version, section and
# dependencies, the files it carries, and lintian's verdict (no error, no
# warning).
#   package.sh BUILD_DIR
set -uo pipefail
build="$(realpath "${1:?usage: package.sh BUILD_DIR}")"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

(cd "$out" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1) ||
  { cat "$out/cpack.log"; echo "FAIL: cpack failed"; exit 1; }
deb="$(ls "$out"/*.deb 2>/dev/null | head -1)"
[[ -n "$deb" ]] || { echo "FAIL: cpack made no .deb"; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == velmora ]] || fail "Package is '$(field Package)'"
[[ "$(field Version)" == 1.0.0.0 ]] || fail "Version is '$(field Version)'"
[[ "$(field Section)" == education ]] || fail "Section is '$(field Section)'"
[[ -n "$(field Maintainer)" ]] || fail "no Maintainer"
depends="$(field Depends)"
for dependency in 'libqt6widgets6 (>= 6.4)' libqt6gui6 libqt6core6 fonts-ipafont-gothic qt6-translations-l10n; do
  [[ "$depends" == *"$dependency"* ]] || fail "Depends lacks $dependency: $depends"
done
contents="$(dpkg -c "$deb")"
for file in ./usr/bin/velmora ./usr/share/applications/velmora.desktop \
    ./usr/share/icons/hicolor/32x32/apps/velmora.png ./usr/share/icons/hicolor/256x256/apps/velmora.png \
    ./usr/share/metainfo/org.example.velmora.metainfo.xml ./usr/share/man/man1/velmora.1.gz \
    ./usr/share/man/ja/man1/velmora.1.gz ./usr/share/doc/velmora/copyright ./usr/share/doc/velmora/changelog.gz; do
  grep -q " $file\$" <<<"$contents" || fail "the package lacks $file"
done
# The manual page's header carries the package's version.
zcat <(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/man/man1/velmora.1.gz) | grep -q "^\.TH .*\"Velmora $(field Version)\"" ||
  fail "the manual page's header does not name version $(field Version)"
# Informational and pedantic tags are printed for the reader; errors and
# warnings fail.
lintian --fail-on error,warning --info --pedantic "$deb" 2>&1 | grep -v 'running with root privileges' | tee "$out/lintian.log"
((PIPESTATUS[0] == 0)) || fail "lintian reports errors or warnings"
((failures == 0)) && echo "ok: $(basename "$deb"), Depends: $depends; lintian: $(grep -c '^[IP]:' "$out/lintian.log") informational tags"
exit $((failures > 0))
