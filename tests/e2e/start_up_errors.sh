#!/usr/bin/env bash
# Every way in which the program cannot start on a display or machine ends
# with exit code 2 after one line on stderr that names the cause, never with
# the toolkit's abort: no display named, no X server on the one named (by
# DISPLAY or by -display), a server that refuses the connection (no cookie, a
# wrong cookie), an unknown platform plugin (QT_QPA_PLATFORM, -platform), too
# little memory (ulimit -v), too few file descriptors (ulimit -n), a display
# with too few colours (under every spelling of the X platform), no Wayland
# compositor, and a Wayland session without X whose Qt has no Wayland plugin.
#
#   start_up_errors.sh PROGRAM
set -uo pipefail
program="$(realpath "${1:?usage: start_up_errors.sh PROGRAM}")"
for tool in Xvfb xauth mcookie; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
work="$(mktemp -d)"
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
cleanup() {
  stop_xvfbs
  rm -rf "$work"
}
trap cleanup EXIT
failures=0

# A display number whose socket does not exist, so that no server answers.
unused_display() {
  local n
  for n in 64999 64998 64997 64996; do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || { echo ":$n"; return 0; }
  done
  return 1
}

# One row: the line must match every pattern (grep -E) given after the
# command, separated from it by --.
check() { # label, command..., --, patterns...
  local label="$1"; shift
  local command=()
  while (($#)) && [[ "$1" != -- ]]; do command+=("$1"); shift; done
  shift
  # A program that starts where it should have refused is ended after a while.
  (cd "$work" && ulimit -c 0 && timeout -k 5 60 "${command[@]}" >"$work/out" 2>"$work/err")
  local code=$? ok=1
  local lines
  lines=$(grep -c . "$work/err")
  if [[ $code -ne 2 ]]; then echo "FAIL ($label): exit code $code, expected 2"; ok=0; fi
  if [[ $lines -ne 1 ]]; then echo "FAIL ($label): $lines lines on stderr, expected one"; ok=0; fi
  local pattern
  for pattern in "$@"; do
    grep -qE -- "$pattern" "$work/err" || { echo "FAIL ($label): stderr does not say /$pattern/"; ok=0; }
  done
  if ((ok)); then
    echo "ok ($label): $(head -1 "$work/err")"
  else
    sed 's/^/  | /' "$work/err"
    failures=$((failures + 1))
  fi
}

# The environment of a desktop session, less what each row changes.
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
session=(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XAUTHORITY)
# Servers of its own: a good one, one that asks for a cookie, one of 8 bits.
server() { # variable name, Xvfb arguments...
  local var="$1"; shift
  launch_xvfb "$var" "$work/$var.log" "$@" || { echo "FAIL: Xvfb gave no display: $(cat "$work/$var.log")"; exit 1; }
}
server good -screen 0 1024x768x24
no_server="$(unused_display)" || { echo "FAIL: found no unused display number"; exit 1; }
touch "$work/auth"
server guarded -auth "$work/auth" -screen 0 1024x768x24
xauth -f "$work/auth" add "$guarded" . "$(mcookie)"
xauth -f "$work/wrong" add "$guarded" . "$(mcookie)" 2>/dev/null
server few_colours -screen 0 1024x768x8

check "DISPLAY unset" "${session[@]}" -u DISPLAY "$program" -- 'no display could be opened' 'set DISPLAY'
check "no X server on DISPLAY" "${session[@]}" DISPLAY="$no_server" "$program" -- \
  "no X server answers on the display \"$no_server\"" 'set DISPLAY'
check "no X server on -display" "${session[@]}" DISPLAY="$good" "$program" -display "$no_server" -- \
  "no X server answers on the display \"$no_server\" given by -display"
check "-display without DISPLAY" "${session[@]}" -u DISPLAY "$program" -display "$no_server" -- \
  "\"$no_server\" given by -display"
check "authorisation refused: no cookie" "${session[@]}" DISPLAY="$guarded" XAUTHORITY=/dev/null "$program" -- \
  "X server on the display \"$guarded\" refused the connection \\(Authorization required" 'XAUTHORITY'
check "authorisation refused: wrong cookie" "${session[@]}" DISPLAY="$guarded" XAUTHORITY="$work/wrong" "$program" -- \
  'refused the connection \(Invalid MIT-MAGIC-COOKIE-1 key\)'
check "unknown plugin in QT_QPA_PLATFORM" "${session[@]}" DISPLAY="$good" QT_QPA_PLATFORM=bogus "$program" -- \
  'no Qt platform plugin "bogus" \(named by QT_QPA_PLATFORM\)' 'installed ones are: .*xcb'
check "unknown plugin after -platform" "${session[@]}" DISPLAY="$good" "$program" -platform bogus -- \
  '"bogus" \(named by -platform\)'
check "too few colours" "${session[@]}" DISPLAY="$few_colours" "$program" -- \
  "the display \"$few_colours\" shows only 256 colours \\(8-bit\\)" 'depth of 16 or 24'

# Every spelling that selects X gets the same guards: the platform's name in
# capitals, with options, in a fallback list (Wayland first, with no
# compositor, as a Wayland session's setting has it on a machine whose
# compositor is gone), by -platform.
spellings=("QT_QPA_PLATFORM=XCB" "QT_QPA_PLATFORM=xcb:foo=bar" "QT_QPA_PLATFORM=wayland;xcb"
           "WAYLAND_DISPLAY=wayland-gone XDG_SESSION_TYPE=wayland" "-platform wayland;xcb")
for spelling in "${spellings[@]}"; do
  env_part=() arg_part=()
  if [[ "$spelling" == -platform* ]]; then arg_part=(-platform "${spelling#-platform }"); else read -ra env_part <<<"$spelling"; fi
  check "too few colours, $spelling" "${session[@]}" DISPLAY="$few_colours" "${env_part[@]}" "$program" "${arg_part[@]}" -- \
    "the display \"$few_colours\" shows only 256 colours \\(8-bit\\)"
  check "no X server, $spelling" "${session[@]}" DISPLAY="$no_server" "${env_part[@]}" "$program" "${arg_part[@]}" -- \
    "no X server answers on the display \"$no_server\""
done

# Wayland: no compositor where WAYLAND_DISPLAY points and no X display; a
# Wayland session without X whose Qt lacks its Wayland plugin (hidden in a
# mount namespace of its own) is told to install it.
check "no Wayland compositor" "${session[@]}" -u DISPLAY WAYLAND_DISPLAY=wayland-gone "$program" -- \
  'no Wayland compositor answers on the display "wayland-gone"' 'set WAYLAND_DISPLAY'
check "no Wayland compositor, QT_QPA_PLATFORM=wayland" "${session[@]}" -u DISPLAY QT_QPA_PLATFORM=wayland "$program" -- \
  'no Wayland compositor answers on the display "wayland-0"'
without_plugin="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/without_wayland_plugin.sh"
if bash "$without_plugin" true 2>/dev/null; then
  : >"$XDG_RUNTIME_DIR/wayland-up"  # a socket need not answer: the plugin is missing first
  check "Wayland session without the plugin or X" bash "$without_plugin" "${session[@]}" -u DISPLAY \
    WAYLAND_DISPLAY=wayland-up XDG_SESSION_TYPE=wayland "$program" -- \
    'this Wayland session \(WAYLAND_DISPLAY="wayland-up"\) has no X display' 'install the package qt6-wayland'
else
  echo "skip (Wayland session without the plugin): no private mount namespace here"
fi

check "too few file descriptors (ulimit -n 8)" bash -c 'ulimit -n 8 && exec "$@"' - \
  "${session[@]}" DISPLAY="$good" "$program" -- 'too few file descriptors to start; the process may have only 8 open files \(ulimit -n\)'

# Out of memory: the tightest address-space limit under which the program
# gets past the dynamic loader (below it, the loader itself fails, before any
# of the program's code runs). Where the limit lies depends on the libraries.
limit=""
for try in $(seq 60000 2000 200000); do
  (ulimit -v "$try" && "${session[@]}" DISPLAY="$good" "$program" >/dev/null 2>"$work/loader") </dev/null &
  pid=$!
  ( sleep 10; kill "$pid" 2>/dev/null ) &
  watchdog=$!
  wait "$pid"; code=$?
  kill "$watchdog" 2>/dev/null; wait "$watchdog" 2>/dev/null
  if [[ $code -ne 127 ]] || ! grep -q 'error while loading shared libraries' "$work/loader"; then limit=$try; break; fi
done
# Some 30 MiB above it Qt would start and then fail without a word (threads
# that cannot start, a crash while painting): the program refuses there too.
if [[ -n "$limit" ]]; then
  for try in "$limit" $((limit + 32000)); do
    check "out of memory (ulimit -v $try)" bash -c 'ulimit -v "$1" && shift && exec "$@"' - "$try" \
      "${session[@]}" DISPLAY="$good" "$program" -- "not enough memory to start; the address space is limited to $try KiB \\(ulimit -v\\)"
  done
else
  echo "FAIL (out of memory): the loader failed under every limit up to 200000 KiB"; failures=$((failures + 1))
fi
exit $((failures > 0))
