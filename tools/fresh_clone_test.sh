#!/usr/bin/env bash
# What a new machine meets: a clean Debian of SUITE made by mmdebstrap with
# nothing but git, a fresh clone of this repository's HEAD in it, then
# `./dev test` there. Run as root.
#   tools/fresh_clone_test.sh [SUITE] [OUT]
# SUITE is bookworm (the default), trixie or sid; OUT (default build-fresh)
# keeps the chroot, OUT/SUITE-root, and the log, OUT/SUITE.log.
#
# The chroot takes its packages from the archives that this machine's apt
# uses: each source of this machine's release (bookworm, bookworm-updates,
# bookworm-security) is taken for the same source of SUITE, as Debian's
# archive and its security archive serve every release under one address.
# `./dev install` installs the packages with the network; `./dev test` then
# runs without it, in a network namespace of its own with only a loopback, so
# that its X servers, buses and browsers can neither reach nor be reached by
# the displays and servers of anyone else on this machine (X clients find a
# display through an abstract socket, which a private /tmp does not hide).
set -euo pipefail
# The whole script is one function, read before it runs: an edit of this file
# while a run goes on cannot change what that run does.
main() {
  here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  suite="${1:-bookworm}"
  out="$(realpath -m "${2:-$here/build-fresh}")"
  root="$out/$suite-root"
  log="$out/$suite.log"
  [[ "$suite" =~ ^[a-z]+$ ]] || { echo "fresh_clone_test: SUITE is a release's name (bookworm, trixie, sid), not '$suite'" >&2; exit 2; }

  host_release="$(. /etc/os-release && echo "${VERSION_CODENAME:?}")"
  # Unstable has no updates or security suites of its own.
  mapfile -t mirrors < <(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' |
    awk -v host="$host_release" -v suite="$suite" '
      $2 == host { print "deb " $1 " " suite " main"; next }
      index($2, host "-") == 1 && suite != "sid" && suite != "unstable" {
        print "deb " $1 " " suite substr($2, length(host) + 1) " main" }' | sort -u)
  ((${#mirrors[@]} > 0)) || { echo "fresh_clone_test: apt lists no source of $host_release to take $suite from" >&2; exit 1; }

  rm -rf "$root"
  mkdir -p "$out"
  begin=$SECONDS
  {
    echo "fresh_clone_test: $suite from ${mirrors[*]}"
    echo "fresh_clone_test: VELMORA_JOBS=${VELMORA_JOBS:-4}; load at the start: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
  } | tee "$log"
  mmdebstrap --quiet --variant=minbase --include=git,ca-certificates "$suite" "$root" "${mirrors[@]}" >>"$log" 2>&1
  git clone --quiet "$here" "$root/root/velmora"

  # Its own mount, PID, IPC and UTS namespaces, so that /proc, /dev/shm, /tmp,
  # System V shared memory and every process inside end with it.
  rc=0
  unshare --mount --pid --ipc --uts --fork bash -c '
    set -e
    root="$1"
    mount --make-rprivate /
    # The root a mount of its own, as on a machine: unshare --mount inside (the
    # screen reader test uses it) then works as there.
    mount --bind "$root" "$root"
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs tmpfs "$root/dev/shm"
    mount -t tmpfs tmpfs "$root/tmp"
    mount --rbind /sys "$root/sys"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    run() {
      chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
        VELMORA_JOBS="${VELMORA_JOBS:-4}" bash -c "cd /root/velmora && $1"
    }
    begin=$SECONDS
    run "./dev install"
    echo "fresh_clone_test: ./dev install took $((SECONDS - begin)) s"
    begin=$SECONDS
    export root; export -f run
    rc=0
    unshare --net bash -c "ip link set lo up && run \"./dev test\"" || rc=$?
    echo "fresh_clone_test: ./dev test took $((SECONDS - begin)) s"
    exit "$rc"
  ' fresh "$root" >>"$log" 2>&1 || rc=$?

  {
    echo "fresh_clone_test: load at the end: $(cut -d' ' -f1-3 /proc/loadavg); $suite took $((SECONDS - begin)) s in all, exit code $rc"
  } | tee -a "$log"
  grep -E '^(dev|fresh_clone_test): .*took|^dev: build-|^[0-9]+% tests passed' "$log" | tail -n 12
  exit "$rc"
}
main "$@"
exit
