#!/usr/bin/env bash
# What `cmake --install` lays down: the program, a valid desktop entry that
# starts it by name, and the icon in every size the entry's name finds.
#   installed_tree.sh BUILD_DIR
set -uo pipefail
build="${1:?usage: installed_tree.sh BUILD_DIR}"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || { cat "$prefix.log"; rm -f "$prefix.log"; fail "cmake --install failed"; exit 1; }
rm -f "$prefix.log"

[[ -x "$prefix/bin/velmora" ]] || fail "bin/velmora is missing or not executable"
entry="$prefix/share/applications/velmora.desktop"
if [[ -f "$entry" ]]; then
  desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
  for line in 'Type=Application' 'Name=Velmora' 'Exec=velmora' 'Icon=velmora' 'Categories=Education;Science;' 'Terminal=false'; do
    grep -qxF "$line" "$entry" || fail "the entry lacks the line $line"
  done
  grep -q '^Name\[ja\]=' "$entry" || fail "the entry has no Japanese name"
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
((failures == 0)) && echo "ok: $(cd "$prefix" && find . -type f | sort | tr '\n' ' ')"
exit $((failures > 0))
