#!/usr/bin/env bash
# Runs a command as on a machine without Debian's qt6-wayland: Qt's Wayland
# platform plugins are hidden in a private mount namespace (in a user
# namespace of its own where the caller is not root); every other plugin
# stays where Qt looks for it.
#
#   without_wayland_plugin.sh COMMAND...
set -euo pipefail
platforms=""
for dir in /usr/lib/*/qt6/plugins/platforms; do
  [[ -e "$dir/libqxcb.so" ]] && platforms="$dir"
done
[[ -n "$platforms" ]] || { echo "without_wayland_plugin.sh: no Qt 6 platform plugins found" >&2; exit 1; }
as_root=()
((EUID == 0)) || as_root=(--user --map-root-user)
exec /usr/bin/unshare "${as_root[@]}" --mount /bin/bash -c '
  set -e
  platforms="$1"; shift
  kept="$(mktemp -d)"
  mount --bind "$platforms" "$kept"
  mount -t tmpfs none "$platforms"
  for plugin in "$kept"/*.so; do
    case "${plugin##*/}" in libqwayland*) ;; *) ln -s "$plugin" "$platforms/" ;; esac
  done
  set +e
  "$@"
  code=$?
  umount "$platforms" "$kept" && rmdir "$kept"
  exit "$code"' - "$platforms" "$@"
