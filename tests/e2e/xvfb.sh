# The X display of an end-to-end test, sourced by the scripts beside it: a
# private Xvfb that picks a free display number itself (-displayfd), so that
# tests never collide with another server. The caller defines fail().
#
#   source xvfb.sh
#   start_xvfb WORKDIR 1280x800     # sets xvfb_pid, DISPLAY, XDG_RUNTIME_DIR
#   launch_xvfb VAR LOG ARGS...     # one more server; stop_xvfbs ends them all

step() { echo "-- $*"; }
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
