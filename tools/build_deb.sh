#!/usr/bin/env bash
# Builds the Debian source and binary packages of the committed HEAD the way
# Debian builds them, for one Debian release, then checks them with that
# release's own tools:
#   1. the .orig tarball: `git archive` of HEAD (every file stamped with the
#      commit's time, so the same commit gives the same bytes), and the
#      source package from it (dpkg-source);
#   2. a clean chroot of SUITE (mmdebstrap, the buildd variant) from the
#      Debian archive this machine's apt uses, kept as a tarball in OUT and
#      reused;
#   3. sbuild in unshare mode (the program's package and the page's, velmora-web,
#      whose build-indep half compiles the page with emscripten): the build
#      dependencies come from that archive, dpkg-buildpackage (with the unit
#      tests) then runs with no network but the loopback;
#   4. SUITE's lintian, run by sbuild inside the same chroot after the build,
#      on the .dsc, the .changes and the .deb (--pedantic, informational and
#      experimental tags): any tag fails, an unused or mismatched override too;
#   5. autopkgtest against the built .deb, in a fresh unpack of the same
#      chroot tarball (autopkgtest-virt-unshare).
#
#   tools/build_deb.sh [SUITE] [OUT]
#     SUITE: bookworm (the default), trixie or sid
#     OUT defaults to build-deb: the chroots are OUT/SUITE-ARCH.tar, the
#     packages and logs OUT/SUITE/; VELMORA_JOBS caps the jobs.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
suite="${1:-bookworm}"
out="$(realpath -m "${2:-$here/build-deb}")"
jobs="${VELMORA_JOBS:-4}"
arch="$(dpkg --print-architecture)"
say() { echo "deb: $*"; }
case "$suite" in
  bookworm | trixie | sid) ;;
  *) say "unknown suite $suite: bookworm, trixie or sid"; exit 2 ;;
esac
chroot="$out/$suite-$arch.tar"
work="$out/$suite"

cd "$here"
# sbuild's and autopkgtest's unshare modes map the chroot's users onto a
# range of subordinate ids of the user who builds.
# A fresh machine (or a CI runner) has none for root: root may give itself
# a range (the one that useradd gives the first user), anyone else is told.
me="$(id -un)"
has_subids() { grep -q "^$me:" /etc/subuid 2>/dev/null && grep -q "^$me:" /etc/subgid 2>/dev/null; }
if ! has_subids && [[ "$(id -u)" == 0 ]]; then
  say "root has no subordinate ids, which unshare mode needs: giving it 100000-165535"
  grep -q "^$me:" /etc/subuid 2>/dev/null || usermod --add-subuids 100000-165535 "$me"
  grep -q "^$me:" /etc/subgid 2>/dev/null || usermod --add-subgids 100000-165535 "$me"
fi
has_subids || {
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
rm -rf "$work"
mkdir -p "$work/src" "$work/result"

say "source package $source from $(git rev-parse --short "$ref") for $suite"
orig="$work/src/${source}_${upstream}.orig.tar.xz"
# The upstream tarball without debian/, which the source package adds.
git archive --format=tar --prefix="$source-$upstream/" "$ref" ':(exclude)debian' | xz -6 -T1 >"$orig"
tar -xf "$orig" -C "$work/src"
git archive --format=tar --prefix="$source-$upstream/" "$ref" debian | tar -xf - -C "$work/src"
# The package follows the Policy and debhelper of Debian 13 (trixie) and is
# uploaded to unstable. Built for Debian 12 it is what Debian calls a
# backport, and is made as one (what `dch --bpo` and a backporter do): a
# changelog entry for bookworm-backports with the version ~bpo12+1 (lower
# than the package's own, so that an upgrade to Debian 13 replaces it),
# dated a second after the entry it rebuilds (so that the same commit still
# gives the same bytes), without the initial upload's lintian notes, and the
# two changes that Debian 12's tools need:
# Rules-Requires-Root: no, which its dpkg does not yet take as given, and a
# note for its lintian, which predates the Static-Built-Using field that its
# dpkg already writes. The .changes carries both entries (-v) and the
# upstream tarball (-sa), as a first backport's upload does.
debbuildopts=()
if [[ "$suite" == bookworm ]]; then
  version="$version~bpo12+1"
  tree="$work/src/$source-$upstream"
  date="$(LC_ALL=C date -u -R -d "@$(($(dpkg-parsechangelog -S Timestamp) + 1))")"
  { printf '%s (%s) bookworm-backports; urgency=medium\n\n' "$source" "$version"
    printf '  * Rebuild for bookworm-backports.\n'
    printf '  * Declare Rules-Requires-Root: no, the default of newer dpkg only.\n'
    printf '  * Tell lintian 2.116 of the Static-Built-Using field.\n\n'
    printf ' -- %s  %s\n\n' "$(dpkg-parsechangelog -S Maintainer)" "$date"
    cat "$tree/debian/changelog"; } >"$tree/debian/changelog.new"
  mv "$tree/debian/changelog.new" "$tree/debian/changelog"
  sed -i 's/^Standards-Version: .*/&\nRules-Requires-Root: no/' "$tree/debian/control"
  # The latest entry is now the backport's, of which lintian asks no bug to
  # close: the initial upload's override would stand unused.
  for overrides in "$tree"/debian/*.lintian-overrides; do
    sed -i '/^# No bug asks for the package/,/^initial-upload-closes-no-bugs/d' "$overrides"
  done
  printf '\n%s\n%s\n%s\n' "# Debian 12's lintian (2.116) does not know the field yet; its dpkg writes it." \
    "# The field names the sources of the font and code that the page carries." \
    "unknown-field Static-Built-Using" >>"$tree/debian/velmora-web.lintian-overrides"
  distribution=bookworm-backports
  debbuildopts=(--debbuildopt=-v0 --debbuildopt=-sa)
fi
(cd "$work/src" && dpkg-source --build "$source-$upstream" >/dev/null)
dsc="$work/src/${source}_${version}.dsc"

if [[ ! -s "$chroot" ]]; then
  # The archive that this machine's apt reaches, as its own configuration
  # names it: every Debian repository of the suite and its updates.
  # The Debian archive serves every release from the same addresses: the
  # repositories of this machine's own release (NAME, NAME-updates,
  # NAME-security) name them, and SUITE's are the same with SUITE's name.
  # Unstable has neither updates nor security repositories.
  host="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
  [[ -n "$host" ]] || { say "/etc/os-release names no Debian release"; exit 1; }
  mapfile -t mirrors < <(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' |
    awk -v host="$host" -v suite="$suite" '
      $2 == host || index($2, host "-") == 1 {
        rest = substr($2, length(host) + 1)
        if (suite == "sid" && rest != "") next
        print "deb " $1 " " suite rest " main"
      }' | sort -u)
  ((${#mirrors[@]})) || { say "apt knows no repository of $host, from which to reach $suite (apt-get update?)"; exit 1; }
  # Unstable's Release file is valid for a week only: a mirror or snapshot
  # that lags behind by more (as one serving a lab may) would stop apt at
  # once. The chroot keeps this setting for sbuild's and autopkgtest's apt.
  aptopts=()
  [[ "$suite" == sid ]] && aptopts=(--aptopt='Acquire::Check-Valid-Until "false"')
  say "a clean $suite chroot from ${#mirrors[@]} repositories apt uses -> $chroot"
  mmdebstrap --quiet --variant=buildd --skip=output/mknod --format=tar "${aptopts[@]}" "$suite" "$chroot.part" "${mirrors[@]}"
  mv "$chroot.part" "$chroot"
fi

say "sbuild --chroot-mode=unshare (the build itself without network), then $suite's lintian"
# lintian runs in the build's chroot, so it is the suite's own; any tag fails
# it (sbuild then reports "Lintian: fail" or "error"), and the autopkgtests
# still run, so that one run reports both.
cat >"$work/sbuildrc" <<'CONF'
$lintian_opts = ['--pedantic', '--display-info', '--display-experimental',
                 '--fail-on', 'error,warning,info,pedantic,experimental'];
1;
CONF
set +e
SBUILD_CONFIG="$work/sbuildrc" sbuild --chroot-mode=unshare --chroot="$chroot" --dist="$distribution" --arch="$arch" \
  --arch-all --source --jobs="$jobs" --run-lintian --no-run-piuparts --no-run-autopkgtest "${debbuildopts[@]}" \
  --build-dir="$work/result" --nolog "$dsc" >"$work/sbuild.log" 2>&1
rc=$?
set -e
# lintian's own lines, between sbuild's "Running lintian..." and its verdict.
sed -n '/^Running lintian\.\.\./,/^[EI]: Lintian run /p' "$work/sbuild.log" | sed '1d;$d' |
  grep -v -e '^$' -e 'running with root privileges' >"$work/lintian.log" || true
if ((rc != 0)) || ! grep -q '^Status: successful' "$work/sbuild.log"; then
  tail -n 60 "$work/sbuild.log"; say "sbuild failed: $work/sbuild.log"
  exit 1
fi
changes="$(ls "$work/result/${source}_${version}_$arch.changes")"
debs=("$work/result/"*.deb)
say "built: $(cd "$work/result" && ls *.deb *.dsc *.changes | tr '\n' ' ')"
lintian_ok=1
if grep -q '^Lintian: pass$' "$work/sbuild.log"; then
  say "$suite's lintian ($(sed -n 's/^Setting up lintian (\(.*\)) \.\.\.$/\1/p' "$work/sbuild.log")): no tag"
else
  lintian_ok=0
  cat "$work/lintian.log"
  say "$suite's lintian reports tags ($(sed -n 's/^Lintian: //p' "$work/sbuild.log")): $work/lintian.log"
fi

say "autopkgtest in a fresh unpack of $chroot (autopkgtest-virt-unshare)"
# An installed Debian system has an /etc/hosts that names localhost (the
# installer writes it); a chroot from mmdebstrap has none, and the page's test
# reaches chromedriver at localhost.
rc=0
hosts='[ -e /etc/hosts ] || printf "127.0.0.1 localhost\n::1 localhost ip6-localhost ip6-loopback\n" >/etc/hosts'
autopkgtest --output-dir="$work/autopkgtest" --no-built-binaries --setup-commands="$hosts; apt-get update" "${debs[@]}" "$work/result/${source}_${version}.dsc" \
  -- unshare --release "$suite" --arch "$arch" --tarball "$chroot" >"$work/autopkgtest.log" 2>&1 || rc=$?
summary="$(sed -n '/@@@@@@@@@@@@@@@@@@@@ summary/,$p' "$work/autopkgtest.log")"
if ((rc != 0)); then
  [[ -n "$summary" ]] || tail -n 60 "$work/autopkgtest.log"
  echo "$summary"
  say "$suite's autopkgtest failed (exit code $rc): $work/autopkgtest.log, $work/autopkgtest/"
  exit 1
fi
echo "$summary"
((lintian_ok)) || { say "$suite: the packages build and pass their autopkgtests, but lintian reports tags (above)"; exit 1; }
sha256sum "${debs[@]}" | sed "s|$work/||"
