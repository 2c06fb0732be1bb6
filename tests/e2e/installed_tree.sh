#!/usr/bin/env bash
# What `cmake --install` lays down: the program, a valid desktop entry that
# starts it by name, the icon in every size the entry's name finds, AppStream
# metadata that the strict validator accepts, and the manual pages; all of
# them name the same licence.
# With --installed, the tree that is already there (the Debian package's,
# under /usr, as its autopkgtest checks it).
#   installed_tree.sh BUILD_DIR
#   installed_tree.sh --installed PREFIX
set -uo pipefail
usage="usage: installed_tree.sh BUILD_DIR | --installed PREFIX"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
if [[ "${1:-}" == --installed ]]; then
  prefix="${2:?$usage}"
else
  build="${1:?$usage}"
  prefix="$scratch/prefix"
  cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
    { cat "$scratch/install.log"; fail "cmake --install failed"; exit 1; }
fi

[[ -x "$prefix/bin/velmora" ]] || fail "bin/velmora is missing or not executable"
entry="$prefix/share/applications/velmora.desktop"
if [[ -f "$entry" ]]; then
  # A hint (two main categories, say) is printed but passes; the entry must
  # draw no remark at all.
  remarks="$(desktop-file-validate "$entry" 2>&1)" || fail "desktop-file-validate rejects the entry"
  [[ -z "$remarks" ]] || fail "desktop-file-validate remarks: $remarks"
  for line in 'Type=Application' 'Name=Velmora' 'Exec=velmora' 'Icon=velmora' 'Categories=Education;Physics;' 'Terminal=false'; do
    grep -qxF "$line" "$entry" || fail "the entry lacks the line $line"
  done
  for key in 'Name\[ja\]' 'Comment' 'Comment\[ja\]' 'Keywords' 'Keywords\[ja\]'; do
    grep -q "^$key=." "$entry" || fail "the entry has no $key"
  done
else
  fail "share/applications/velmora.desktop is missing"
fi
for size in 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/velmora.png"
  if [[ -f "$icon" ]]; then
    got="$(identify -format '%wx%h' "$icon" 2>/dev/null)"
    [[ "$got" == "${size}x${size}" ]] || fail "$icon is $got"
  else
    fail "the ${size}x${size} icon is missing"
  fi
done
[[ -f "$prefix/share/icons/hicolor/scalable/apps/velmora.svg" ]] || fail "the scalable icon is missing"
# AppStream: the validator's strict mode fails on warnings too; --no-net,
# since the screenshot's address is not reachable from a build machine.
metainfo=("$prefix"/share/metainfo/*velmora*.metainfo.xml)
if [[ -f "${metainfo[0]}" ]]; then
  # The one exception: the developer's name stays in <developer_name>, which
  # AppStream 0.16 (Debian 12) reads and AppStream 1.x still reads; 1.x's
  # <developer> block is unknown to 0.16. 1.x says so in two notes of its own.
  if ! appstreamcli validate --strict --no-net --pedantic "${metainfo[0]}" >"$scratch/appstream.log" 2>&1; then
    grep -E '^[EWIP]: ' "$scratch/appstream.log" |
      grep -vE '^I: [^:]+:[0-9~]+: (developer-name-tag-deprecated|developer-info-missing)$' >"$scratch/appstream.hints" || true
    [[ -s "$scratch/appstream.hints" ]] &&
      { sed 's/^/  | /' "$scratch/appstream.log"; fail "appstreamcli rejects $(basename "${metainfo[0]}")"; }
  fi
  grep -qF '<launchable type="desktop-id">velmora.desktop</launchable>' "${metainfo[0]}" ||
    fail "the metainfo does not launch velmora.desktop"
  for lang in '' ' xml:lang="ja"'; do
    grep -q "<summary$lang>" "${metainfo[0]}" || fail "the metainfo has no summary$lang"
    grep -q "<p$lang>" "${metainfo[0]}" || fail "the metainfo has no description$lang"
  done
  grep -q '<content_rating type="oars-1.1"' "${metainfo[0]}" || fail "the metainfo has no content rating"
  licence="$(sed -n 's:.*<project_license>\(.*\)</project_license>.*:\1:p' "${metainfo[0]}")"
else
  fail "share/metainfo/*.metainfo.xml is missing"; licence=""
fi

# Manual pages: render without a groff warning, as lintian checks them, and
# name the metainfo's licence, as does the copyright file.
for page in man/man1/velmora.1.gz man/ja/man1/velmora.1.gz; do
  if [[ -f "$prefix/share/$page" ]]; then
    warnings="$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
      "$prefix/share/$page" 2>&1 >/dev/null)"
    [[ -z "$warnings" ]] || fail "$page: $warnings"
    for variable in DISPLAY XAUTHORITY QT_QPA_PLATFORM LC_NUMERIC QT_SCALE_FACTOR; do
      zgrep -q "$variable" "$prefix/share/$page" || fail "$page does not name $variable"
    done
    [[ -n "$licence" ]] && ! zgrep -q "$licence" "$prefix/share/$page" && fail "$page does not name the licence $licence"
  else
    fail "share/$page is missing"
  fi
done
copyright="$prefix/share/doc/velmora/copyright"
if [[ -f "$copyright" ]]; then
  # The licence of Files: * (the program, its icons, its pages).
  shipped="$(awk '/^Files: \*$/ { f = 1 } f && /^License:/ { print $2; exit }' "$copyright")"
  [[ "$shipped" == "$licence" ]] || fail "the copyright file gives '$shipped', the metainfo '$licence'"
  [[ "$(grep -c "^License: $shipped\$" "$copyright")" -ge 2 ]] || fail "the copyright file has no text for $shipped"
else
  fail "share/doc/velmora/copyright is missing"
fi
((failures == 0)) && echo "ok: the program's installed tree under $prefix"
exit $((failures > 0))
