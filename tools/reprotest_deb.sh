#!/usr/bin/env bash
# Whether the source package that ./dev deb made builds to the same bytes in
# two different environments: reprotest builds it twice on this machine (its
# null server), the second time in another directory, at another time
# (faketime), with another umask, locale, time zone, home, number of CPUs,
# kernel personality and file order (disorderfs), and diffoscope shows any
# difference. The unit tests stay out (nocheck): they change no byte of the
# package and do not all hold under a shifted clock.
# It builds on this machine, so it takes the source package that ./dev deb
# made for this machine's own release (bookworm on Debian 12).
#   tools/reprotest_deb.sh [OUT]     (OUT defaults to build-deb, as ./dev deb)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$(realpath -m "${1:-$here/build-deb}")"
jobs="${VELMORA_JOBS:-4}"
release="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
dsc="$(ls "$out/$release"/result/*.dsc 2>/dev/null | head -n 1)"
[[ -n "$dsc" ]] || { echo "reprotest: no source package in $out/$release/result; run ./dev deb $release first"; exit 1; }
rm -rf "$out/reprotest" "$out/reprotest-src"
mkdir -p "$out/reprotest-src"
dpkg-source --no-check -x "$dsc" "$out/reprotest-src/source" >/dev/null
# user_group needs spare users and domain_host a UTS namespace of its own:
# neither is set up on a developer's machine.
reprotest --verbosity 1 --min-cpus "$jobs" --vary=-user_group,-domain_host \
  --store-dir "$out/reprotest" --diffoscope-arg=--text="$out/reprotest.diff.txt" \
  -c "DEB_BUILD_OPTIONS='nocheck parallel=$jobs' DEB_BUILD_PROFILES=nocheck dpkg-buildpackage -b --no-sign" \
  "$out/reprotest-src/source" '../*.deb' -- null
sha256sum "$out"/reprotest/*/*.deb 2>/dev/null | sed "s|$out/||" || true
