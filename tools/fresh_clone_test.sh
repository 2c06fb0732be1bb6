#!/usr/bin/env bash
# What a new machine meets: a clean Debian 12 made by mmdebstrap with nothing
# but git, a fresh clone of this repository's HEAD in it, then `./dev test`
# there (it installs what debian-packages.txt lists from the Debian archive
# that this machine's apt uses). Run as root; the log is OUT/fresh-clone.log.
#   tools/fresh_clone_test.sh [OUT]     (OUT defaults to build-deb)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$(realpath -m "${1:-$here/build-deb}")"
root="$out/fresh-root"
mapfile -t mirrors < <(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' |
  awk '$2 == "bookworm" || index($2, "bookworm-") == 1 { print "deb " $1 " " $2 " main" }' | sort -u)
rm -rf "$root"
mkdir -p "$out"
mmdebstrap --quiet --variant=minbase --include=git,ca-certificates bookworm "$root" "${mirrors[@]}"
git clone --quiet "$here" "$root/root/velmora"
# Its own mount namespace, so that /proc, /dev and /tmp inside end with it.
unshare --mount --pid --fork bash -c '
  set -e
  root="$1"
  mount -t proc proc "$root/proc"
  mount --rbind /dev "$root/dev"
  mount -t tmpfs tmpfs "$root/dev/shm"
  mount -t tmpfs tmpfs "$root/tmp"
  mount --rbind /sys "$root/sys"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    VELMORA_JOBS="${VELMORA_JOBS:-4}" bash -c "cd /root/velmora && ./dev test"
' fresh "$root" >"$out/fresh-clone.log" 2>&1
