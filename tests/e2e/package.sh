#!/usr/bin/env bash
# The Debian package that CPack builds: its name, version, section and
# dependencies, and the files it carries.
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
for dependency in 'libqt6widgets6 (>= 6.4)' libqt6gui6 libqt6core6 fonts-ipafont-gothic; do
  [[ "$depends" == *"$dependency"* ]] || fail "Depends lacks $dependency: $depends"
done
contents="$(dpkg -c "$deb")"
for file in ./usr/bin/velmora ./usr/share/applications/velmora.desktop \
    ./usr/share/icons/hicolor/32x32/apps/velmora.png ./usr/share/icons/hicolor/256x256/apps/velmora.png; do
  grep -q " $file\$" <<<"$contents" || fail "the package lacks $file"
done
((failures == 0)) && echo "ok: $(basename "$deb"), Depends: $depends"
exit $((failures > 0))
