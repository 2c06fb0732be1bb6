#!/usr/bin/env bash
# The program leaves no trace on a shared school machine: a whole lesson (the
# window, a run, the exit button) under strace, for a read-only home, with
# HOME unset, and as a user without a home. In each it must end with exit
# code 0, create, change or remove no file anywhere (nor try to), open no
# network socket (only local ones: the X server, the session bus, the name
# service) and start no other program.
#
#   no_trace.sh PROGRAM
set -uo pipefail
program="$(realpath "${1:?usage: no_trace.sh PROGRAM}")"
for tool in Xvfb xdotool strace dbus-daemon; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

work="$(mktemp -d)"
chmod 755 "$work"
pids=()
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  stop_xvfbs
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL ($label): $*"; failures=$((failures + 1)); }

# Another user must be able to run the program: a copy in a directory that
# everyone can read (the Qt libraries and the resources are all it needs).
mkdir -m 755 "$work/bin"
install -m 755 "$program" "$work/bin/velmora"

launch_xvfb display "$work/xvfb.log" -screen 0 1280x800x24 ||
  { label=Xvfb; fail "no display number: $(cat "$work/xvfb.log")"; exit 1; }

# A login session's runtime directory and session bus, as the display
# manager would give them to USER.
session() { # user, directory
  local user="$1" dir="$2"
  mkdir -p "$dir" && chmod 700 "$dir" && chown "$user" "$dir"
  local as=()
  [[ "$user" != "$(id -un)" ]] && as=(setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups)
  "${as[@]}" dbus-daemon --session --address="unix:path=$dir/bus" --nofork --nopidfile >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do [[ -S "$dir/bus" ]] && return 0; sleep 0.1; done
  label="session of $user"; fail "the session bus did not start"
}

# One lesson: start the run (0.1 s, the time set when the window opens),
# wait past its end, and press 終了. Client points as the window lays them out.
lesson() { # label, user, allowed write (a pattern, or ''), then the environment as env(1) arguments
  label="$1"; local user="$2" allowed="${3:-^$}"; shift 3
  local log="$work/trace.$RANDOM" as=()
  [[ "$user" != "$(id -un)" ]] && as=(-u "$user")
  env -i PATH=/usr/bin:/bin DISPLAY="$display" LANG=C.UTF-8 "$@" \
    strace -f -qq -o "$log" -e trace=%file,%network,%process "${as[@]}" "$work/bin/velmora" \
    >"$work/out" 2>"$work/err" &
  local pid=$!
  local window="" deadline=$((SECONDS + 30))
  until window=$(DISPLAY="$display" xdotool search --onlyvisible --name '^Velmora$' 2>/dev/null | head -1) &&
      [[ -n "$window" ]]; do
    if ((SECONDS >= deadline)) || ! kill -0 "$pid" 2>/dev/null; then
      fail "no window; stderr: $(cat "$work/err")"; kill "$pid" 2>/dev/null; wait "$pid"; return
    fi
    sleep 0.2
  done
  local X Y WIDTH HEIGHT SCREEN
  eval "$(DISPLAY="$display" xdotool getwindowgeometry --shell "$window")"
  DISPLAY="$display" xdotool mousemove --sync $((X + 700)) $((Y + 536)) click 1
  sleep 0.6
  DISPLAY="$display" xdotool mousemove --sync $((X + 800)) $((Y + 584)) click 1
  local code
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill "$pid" 2>/dev/null
  wait "$pid"; code=$?
  [[ $code -eq 0 ]] || fail "exit code $code; stderr: $(cat "$work/err")"

  # Every call that would make, change or remove a file, successful or not;
  # opening a device (the terminal, /dev/null) for writing leaves nothing,
  # nor does making a directory that exists (the toolkit's check of the
  # runtime directory).
  local writes
  writes="$(grep -E '(open|openat|openat2)\(.*O_(WRONLY|RDWR|CREAT|TRUNC)|(^|[ >])(creat|mkdir|mkdirat|rmdir|unlink|unlinkat|rename|renameat2?|link|linkat|symlink|symlinkat|mknod|mknodat|truncate|chmod|fchmodat|chown|fchownat|utimensat)\(' "$log" |
    grep -vE '"/dev/(null|tty|pts/[0-9]+)"' | grep -vE 'mkdir(at)?\(.*= -1 EEXIST' | grep -vE "$allowed" || true)"
  [[ -z "$writes" ]] || fail "writes to the file system:"$'\n'"$(head -20 <<<"$writes" | sed 's/^/  | /')"
  local sockets
  sockets="$(grep -E 'socket\(' "$log" | grep -v 'socket(AF_UNIX' || true)"
  [[ -z "$sockets" ]] || fail "opens sockets that are not local:"$'\n'"$(sed 's/^/  | /' <<<"$sockets")"
  local programs
  programs="$(grep -E 'execve\(.*= 0$' "$log" | grep -vF "execve(\"$work/bin/velmora\"" || true)"
  [[ -z "$programs" ]] || fail "starts other programs:"$'\n'"$(sed 's/^/  | /' <<<"$programs")"
  [[ $code -eq 0 && -z "$writes$sockets$programs" ]] &&
    echo "ok ($label): $(grep -c . "$log") calls traced, no file touched, local sockets only"
}

me="$(id -un)"
mkdir -m 555 "$work/home"
session "$me" "$work/run"
bus="unix:path=$work/run/bus"
lesson "read-only home" "$me" '' HOME="$work/home" XDG_RUNTIME_DIR="$work/run" DBUS_SESSION_BUS_ADDRESS="$bus"
lesson "HOME unset" "$me" '' XDG_RUNTIME_DIR="$work/run" DBUS_SESSION_BUS_ADDRESS="$bus"
# Without a login session (su, sudo, a cron job) there is no runtime
# directory; Qt then makes its stand-in /tmp/runtime-USER (empty, mode 0700),
# as every Qt program does. Nothing else may appear, and no session bus is
# started in its place.
lesson "no login session" "$me" "^[0-9]+ +mkdir\(\"/tmp/runtime-$me\", 0700\) += 0$" HOME="$work/home"
[[ -z "$(ls -A "$work/home")" ]] || { label="read-only home"; fail "the home is not empty: $(ls -A "$work/home")"; }

# The user nobody's home, /nonexistent, does not exist.
if [[ "$(id -u)" == 0 ]] && id nobody >/dev/null 2>&1; then
  session nobody "$work/run-nobody"
  lesson "a user without a home" nobody '' HOME="$(getent passwd nobody | cut -d: -f6)" \
    XDG_RUNTIME_DIR="$work/run-nobody" DBUS_SESSION_BUS_ADDRESS="unix:path=$work/run-nobody/bus"
else
  echo "skipped (a user without a home): needs root to run as nobody"
fi
exit $((failures > 0))
