#!/usr/bin/env bash
# Without a display the program says in one line which variable to set and
# ends with exit code 2: with DISPLAY unset, and with a DISPLAY that names no
# running X server.
set -uo pipefail
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# A display number whose socket does not exist, so that no server answers.
unused_display() {
  local n
  for n in 64999 64998 64997 64996; do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || { echo ":$n"; return 0; }
  done
  return 1
}

check() { # label, then the command line to run
  local label="$1"; shift
  (cd "$work" && ulimit -c unlimited 2>/dev/null; "$@" >"$work/out" 2>"$work/err")
  local code=$?
  local lines
  lines=$(grep -c . "$work/err" || true)
  if [[ $code -ne 2 ]]; then
    echo "FAIL ($label): exit code $code, expected 2"; failures=$((failures + 1))
  fi
  if [[ $lines -ne 1 ]] || ! grep -q 'set DISPLAY' "$work/err"; then
    echo "FAIL ($label): expected one line naming DISPLAY on stderr, got:"; sed 's/^/  | /' "$work/err"
    failures=$((failures + 1))
  fi
  if grep -qi 'core dumped\|aborted' "$work/err" || compgen -G "$work/core*" >/dev/null; then
    echo "FAIL ($label): the program aborted"; failures=$((failures + 1))
  fi
  [[ $code -eq 2 ]] && echo "ok ($label): $(head -1 "$work/err")"
}

check "DISPLAY unset" env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$program"
if display=$(unused_display); then
  check "DISPLAY=$display with no server" env -u WAYLAND_DISPLAY DISPLAY="$display" QT_QPA_PLATFORM= "$program"
else
  echo "FAIL: found no unused display number"; failures=$((failures + 1))
fi
exit $((failures > 0))
