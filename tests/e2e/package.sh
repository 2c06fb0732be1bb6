#!/usr/bin/env bash
# The Debian package that debian/ makes, built on this machine with
# dpkg-buildpackage from a copy of the source's tracked files (the unit tests
# are left to the suite that runs this; ./dev deb builds it in a clean chroot
# instead). Only the program's package (-B): the page's, velmora-web, is a
# whole emscripten build and comes from ./dev deb. Checked: its name, version, section and dependencies, the files it
# carries, and lintian's verdict, where any tag fails.
# With OUT, the package and the build's other files are kept there.
#   package.sh SOURCE_DIR [OUT]
set -uo pipefail
source_dir="$(realpath "${1:?usage: package.sh SOURCE_DIR [OUT]}")"
keep="${2:+$(realpath -m "$2")}"
# Debian's tools only, whatever else PATH holds.
export PATH=/usr/sbin:/usr/bin:/sbin:/bin
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

version="$(cd "$source_dir" && dpkg-parsechangelog -S Version)"
tree="$out/velmora-${version%-*}"
mkdir -p "$tree"
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$source_dir" && git ls-files -z --cached | xargs -0 cp --parents -t "$tree")
else
  (cd "$source_dir" && tar --exclude='./build*' -cf - .) | tar -xf - -C "$tree"
fi
(cd "$tree" && DEB_BUILD_OPTIONS="nocheck parallel=${VELMORA_JOBS:-4}" DEB_BUILD_PROFILES=nocheck \
  dpkg-buildpackage -B -uc -us >"$out/build.log" 2>&1) ||
  { tail -n 40 "$out/build.log"; echo "FAIL: dpkg-buildpackage failed"; exit 1; }
deb="$(ls "$out"/velmora_*.deb 2>/dev/null | head -1)"
[[ -n "$deb" ]] || { echo "FAIL: dpkg-buildpackage made no .deb"; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == velmora ]] || fail "Package is '$(field Package)'"
[[ "$(field Version)" == "$version" ]] || fail "Version is '$(field Version)', the changelog's $version"
[[ "$(field Section)" == education ]] || fail "Section is '$(field Section)'"
[[ -n "$(field Maintainer)" ]] || fail "no Maintainer"
depends="$(field Depends)"
for dependency in libqt6widgets6 libqt6gui6 libqt6core6 fonts-ipafont-gothic qt6-translations-l10n; do
  [[ "$depends" == *"$dependency"* ]] || fail "Depends lacks $dependency: $depends"
done
contents="$(dpkg -c "$deb")"
for file in ./usr/bin/velmora ./usr/share/applications/velmora.desktop \
    ./usr/share/icons/hicolor/32x32/apps/velmora.png ./usr/share/icons/hicolor/256x256/apps/velmora.png \
    ./usr/share/metainfo/org.example.velmora.metainfo.xml ./usr/share/man/man1/velmora.1.gz \
    ./usr/share/man/ja/man1/velmora.1.gz ./usr/share/doc/velmora/copyright ./usr/share/doc/velmora/changelog.gz \
    ./usr/share/doc/velmora/changelog.Debian.gz; do
  grep -q " $file\$" <<<"$contents" || fail "the package lacks $file"
done
# The manual page's header carries the program's version.
zcat <(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/man/man1/velmora.1.gz) | grep -q "^\.TH .*\"Velmora ${version%-*}\"" ||
  fail "the manual page's header does not name version ${version%-*}"
# Every tag fails, informational and pedantic ones too; an override in
# debian/ says why it is there.
lintian --pedantic --display-info --display-experimental --fail-on error,warning,info,pedantic,experimental "$deb" 2>&1 | grep -v 'running with root privileges' | tee "$out/lintian.log"
((PIPESTATUS[0] == 0)) || fail "lintian reports tags"
if [[ -n "$keep" ]]; then
  mkdir -p "$keep" && cp "$out"/velmora_* "$keep"/ && echo "kept in $keep: $(cd "$out" && ls velmora_* | tr '\n' ' ')"
fi
((failures == 0)) && echo "ok: $(basename "$deb"), Depends: $depends; lintian: no tag"
exit $((failures > 0))
