# A desktop for end-to-end tests, sourced by the scripts beside it: an Xvfb
# screen of a given size, the accessibility bus, a real window manager
# (openbox) and the program with accessibility switched on. The caller runs
# under its own session bus (dbus-run-session), so nothing reaches the
# machine's buses; every process started here is ended by its own id.
#
#   source desktop.sh
#   start_desktop 1024x600          # sets DISPLAY, starts the bus and openbox
#   start_program PROGRAM           # sets program_pid, window (the client)
#   stop_program; stop_desktop      # or let the EXIT trap do it

source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

desktop_work="$(mktemp -d)"
xvfb_pid=""
bus_pid=""
wm_pid=""
program_pid=""
window=""

fail() { report_failure "$desktop_work" "$@"; exit 1; }

end_pid() { # variable name holding a pid
  local pid="${!1}"
  [[ -n "$pid" ]] || return 0
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  printf -v "$1" '%s' ""
}

stop_program() { end_pid program_pid; window=""; }
stop_desktop() {
  stop_program
  end_pid wm_pid
  end_pid bus_pid
  end_pid xvfb_pid
}
desktop_cleanup() {
  stop_desktop
  rm -rf "$desktop_work"
}
trap desktop_cleanup EXIT

require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
  done
}

a11y_bus_running() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress 2>/dev/null |
    grep -q 'unix:'
}
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

start_desktop() { # WIDTHxHEIGHT
  [[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]] || fail "no session bus: run this script under dbus-run-session"
  step "screen $1: Xvfb, accessibility bus, openbox"
  start_xvfb "$desktop_work" "$1"
  # The launcher publishes the accessibility bus's address on the session
  # bus, where both the program and the test look for it.
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$desktop_work/a11y-bus.log" 2>&1 &
  bus_pid=$!
  retry 10 a11y_bus_running || fail "the accessibility bus did not start: $(cat "$desktop_work/a11y-bus.log")"
  start_wm || fail "openbox did not take the screen: $(cat "$desktop_work/openbox.log")"
}

# Starts openbox; on a loaded machine its first connection may fail, so it
# gets three tries.
start_wm() {
  local try
  for try in 1 2 3; do
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb on $DISPLAY has ended: $(cat "$desktop_work/xvfb.log")"
    openbox --sm-disable >"$desktop_work/openbox.log" 2>&1 &
    wm_pid=$!
    retry 10 wm_running && return 0
    end_pid wm_pid
    sleep 1
  done
  return 1
}

# The program's client window, once it is mapped.
start_program() { # program, extra environment assignments...
  local program="$1"; shift
  step "starting $(basename "$program") on $DISPLAY"
  env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@" "$program" >"$desktop_work/program.out" 2>"$desktop_work/program.err" &
  program_pid=$!
  retry 20 find_window || fail "no visible window named Velmora"
}

# The frame's widths that the window manager announces on the client.
frame_extents() { # -> left right top bottom
  xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ' | tr ',' ' '
}
# The window's outer rectangle, frame included: sets outer_x, outer_y,
# outer_w, outer_h.
outer_geometry() {
  local left right top bottom
  read -r left right top bottom <<<"$(frame_extents)"
  [[ -n "$bottom" ]] || return 1
  # The client's place on the screen (xdotool counts a reparented window's
  # offset in its frame twice).
  local info x y w h
  info="$(xwininfo -id "$window" 2>/dev/null)" || return 1
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/^ *Width: *//p' <<<"$info")
  h=$(sed -n 's/^ *Height: *//p' <<<"$info")
  outer_x=$((x - left)) outer_y=$((y - top))
  outer_w=$((w + left + right)) outer_h=$((h + top + bottom))
}
