# The X display of an end-to-end test, sourced by the scripts beside it: a
# private Xvfb that picks a free display number itself (-displayfd), so that
# tests never collide with another server. The caller defines fail().
#
#   source xvfb.sh
#   start_xvfb WORKDIR 1280x800     # sets xvfb_pid, DISPLAY, XDG_RUNTIME_DIR
#   launch_xvfb VAR LOG ARGS...     # one more server; stop_xvfbs ends them all

step() { echo "-- $*"; }

# What a failed check prints: the message, the screen (saved beside the
# test, or to E2E_FAILURE_SHOT) and the end of the program's stderr, both
# taken from the work directory. The caller's fail() ends the script.
report_failure() { # work directory, message...
  local work="$1"; shift
  echo "FAIL: $*"
  if [[ -n "${xvfb_pid:-}" ]] && import -window root "$work/failure.png" 2>/dev/null; then
    local shot="${E2E_FAILURE_SHOT:-$PWD/$(basename "$0" .sh)-failure.png}"
    cp "$work/failure.png" "$shot" && echo "   screen saved to $shot"
  fi
  if [[ -s "$work/program.err" ]]; then
    echo "   the program's stderr:"
    sed 's/^/   | /' "$work/program.err" | tail -n 40
  fi
}

# Finds the program's visible window (sets window); fails at once when the
# program has ended. Meant for retry.
find_window() {
  kill -0 "$program_pid" 2>/dev/null || fail "the program ended before its window appeared"
  window=$(xdotool search --onlyvisible --name '^Velmora$' 2>/dev/null | head -1)
  [[ -n "$window" ]]
}
# Runs a command every 0.2 s until it succeeds or the seconds run out.
retry() { # seconds, command...
  local deadline=$((SECONDS + $1)); shift
  until "$@"; do
    ((SECONDS >= deadline)) && return 1
    sleep 0.2
  done
}

# Starts a private Xvfb with the given arguments and stores its display
# (":N") in the variable named first, without a subshell, so that its pid
# reaches xvfb_pids; stop_xvfbs ends every server started so. Returns 1 when
# the server gives no display number (its log says why).
xvfb_pids=()
launch_xvfb() { # variable name, log file, Xvfb arguments...
  local var="$1" log="$2"; shift 2
  : >"$log.display"
  exec 3>"$log.display"
  Xvfb -displayfd 3 -nolisten tcp "$@" >"$log" 2>&1 &
  xvfb_pids+=($!)
  exec 3>&-
  printf -v "$var" '%s' ""
  retry 15 grep -q '[0-9]' "$log.display" || return 1
  printf -v "$var" ':%s' "$(tr -dc '0-9' <"$log.display")"
}
stop_xvfbs() {
  local pid
  for pid in "${xvfb_pids[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  xvfb_pids=()
}

start_xvfb() { # work directory, WIDTHxHEIGHT
  local work="$1"
  launch_xvfb DISPLAY "$work/xvfb.log" -screen 0 "${2}x24" ||
    fail "Xvfb gave no display number: $(cat "$work/xvfb.log")"
  xvfb_pid="${xvfb_pids[-1]}"
  export DISPLAY
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM
  retry 10 xdotool getmouselocation >/dev/null 2>&1 || fail "Xvfb on $DISPLAY does not answer"
}
