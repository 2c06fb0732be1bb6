#!/usr/bin/env bash
# Builds the Debian source and binary packages of the committed HEAD the way
# Debian builds them, then checks them:
#   1. the .orig tarball: `git archive` of HEAD (every file stamped with the
#      commit's time, so the same commit gives the same bytes), and the
#      source package from it (dpkg-source);
#   2. a clean Debian chroot (mmdebstrap, the buildd variant) from the Debian
#      archive this machine's apt uses, kept as a tarball in OUT and reused;
#   3. sbuild in unshare mode (the program's package and the page's, velmora-web,
#      whose build-indep half compiles the page with emscripten): the build
#      dependencies come from that archive,
#      dpkg-buildpackage then runs with no network but the loopback;
#   4. lintian --pedantic on the .dsc, the .changes and the .deb: any tag,
#      informational and pedantic ones included, fails;
#   5. autopkgtest against the built .deb, in a fresh unpack of the same
#      chroot tarball (autopkgtest-virt-unshare).
#
#   tools/build_deb.sh [OUT]     (OUT defaults to build-deb; VELMORA_JOBS caps the jobs)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$(realpath -m "${1:-$here/build-deb}")"
jobs="${VELMORA_JOBS:-4}"
suite=bookworm
arch="$(dpkg --print-architecture)"
chroot="$out/$suite-$arch.tar"
say() { echo "deb: $*"; }

cd "$here"
# sbuild's and autopkgtest's unshare modes map the chroot's users onto a
# range of subordinate ids of the user who builds.
me="$(id -un)"
grep -q "^$me:" /etc/subuid 2>/dev/null && grep -q "^$me:" /etc/subgid 2>/dev/null || {
  say "$me has no subordinate user and group ids, which sbuild --chroot-mode=unshare needs; as root:"
  say "  usermod --add-subuids 100000-165535 --add-subgids 100000-165535 $me"
  exit 1
}
# A tree with changes (to tracked or added files) is built as it is, from a
# commit that `git stash create` makes of it; that one is stamped with the
# time of now, so only a clean tree gives the same tarball every time.
ref="$(git stash create)"
[[ -n "$ref" ]] && say "note: building the uncommitted changes too (git add new files first)"
ref="${ref:-HEAD}"
version="$(dpkg-parsechangelog -S Version)"
upstream="${version%-*}"
source="$(dpkg-parsechangelog -S Source)"
# The .changes names the changelog's distribution; the chroot is $suite's.
distribution="$(dpkg-parsechangelog -S Distribution)"
mkdir -p "$out"
rm -rf "$out/src" "$out/result" "$out/autopkgtest"
mkdir -p "$out/src" "$out/result"

say "source package $source $version from $(git rev-parse --short "$ref")"
orig="$out/src/${source}_${upstream}.orig.tar.xz"
# The upstream tarball without debian/, which the source package adds.
git archive --format=tar --prefix="$source-$upstream/" "$ref" ':(exclude)debian' | xz -6 -T1 >"$orig"
tar -xf "$orig" -C "$out/src"
git archive --format=tar --prefix="$source-$upstream/" "$ref" debian | tar -xf - -C "$out/src"
(cd "$out/src" && dpkg-source --build "$source-$upstream" >/dev/null)
dsc="$out/src/${source}_${version}.dsc"

if [[ ! -s "$chroot" ]]; then
  # The archive that this machine's apt reaches, as its own configuration
  # names it: every Debian repository of the suite and its updates.
  mapfile -t mirrors < <(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' |
    awk -v suite="$suite" '$2 == suite || index($2, suite "-") == 1 { print "deb " $1 " " $2 " main" }' | sort -u)
  ((${#mirrors[@]})) || { say "apt knows no repository of $suite (apt-get update?)"; exit 1; }
  say "a clean $suite chroot from ${#mirrors[@]} repositories apt uses -> $chroot"
  mmdebstrap --quiet --variant=buildd --skip=output/mknod --format=tar "$suite" "$chroot.part" "${mirrors[@]}"
  mv "$chroot.part" "$chroot"
fi

say "sbuild --chroot-mode=unshare (the build itself without network)"
sbuild --chroot-mode=unshare --chroot="$chroot" --dist="$distribution" --arch="$arch" --arch-all --source --jobs="$jobs" \
  --no-run-lintian --no-run-piuparts --no-run-autopkgtest --build-dir="$out/result" \
  --nolog "$dsc" >"$out/sbuild.log" 2>&1 || { tail -n 60 "$out/sbuild.log"; say "sbuild failed: $out/sbuild.log"; exit 1; }
changes="$(ls "$out/result/${source}_${version}_$arch.changes")"
debs=("$out/result/"*.deb)
say "built: $(cd "$out/result" && ls *.deb *.dsc *.changes | tr '\n' ' ')"

say "lintian --pedantic (every tag fails, informational ones too)"
set +e
lintian --pedantic --display-info --display-experimental --fail-on error,warning,info,pedantic,experimental \
  "$out/result/${source}_${version}.dsc" "$changes" "${debs[@]}" >"$out/lintian.log" 2>&1
rc=$?
set -e
grep -v 'running with root privileges' "$out/lintian.log" || true
((rc == 0)) || { say "lintian reports tags (exit code $rc)"; exit 1; }

say "autopkgtest in a fresh unpack of $chroot (autopkgtest-virt-unshare)"
# An installed Debian system has an /etc/hosts that names localhost (the
# installer writes it); a chroot from mmdebstrap has none, and the page's test
# reaches chromedriver at localhost.
hosts='[ -e /etc/hosts ] || printf "127.0.0.1 localhost\n::1 localhost ip6-localhost ip6-loopback\n" >/etc/hosts'
autopkgtest --output-dir="$out/autopkgtest" --no-built-binaries --setup-commands="$hosts; apt-get update" "${debs[@]}" "$out/result/${source}_${version}.dsc" \
  -- unshare --release "$suite" --arch "$arch" --tarball "$chroot" >"$out/autopkgtest.log" 2>&1 ||
  { tail -n 60 "$out/autopkgtest.log"; say "autopkgtest failed: $out/autopkgtest.log"; exit 1; }
sed -n '/@@@@@@@@@@@@@@@@@@@@ summary/,$p' "$out/autopkgtest.log"
sha256sum "${debs[@]}" | sed "s|$out/||"
