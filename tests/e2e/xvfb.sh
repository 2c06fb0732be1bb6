# The X display of an end-to-end test, sourced by the scripts beside it: a
# private Xvfb that picks a free display number itself (-displayfd), so that
# tests never collide with another server. The caller defines fail().
#
#   source xvfb.sh
#   start_xvfb WORKDIR 1280x800     # sets xvfb_pid, DISPLAY, XDG_RUNTIME_DIR

step() { echo "-- $*"; }
# Runs a command every 0.2 s until it succeeds or the seconds run out.
retry() { # seconds, command...
  local deadline=$((SECONDS + $1)); shift
  until "$@"; do
    ((SECONDS >= deadline)) && return 1
    sleep 0.2
  done
}

start_xvfb() { # work directory, WIDTHxHEIGHT
  local work="$1"
  : >"$work/display"
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 "${2}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  retry 15 grep -q '[0-9]' "$work/display" || fail "Xvfb gave no display number: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(tr -dc '0-9' <"$work/display")"
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM
  retry 10 xdotool getmouselocation >/dev/null 2>&1 || fail "Xvfb on $DISPLAY does not answer"
}
