#!/usr/bin/env bash
# The window under a real window manager (openbox) on three screens: its
# outer size, frame included, is 870 x 640 where the screen holds it, centred;
# on a smaller screen it takes the work area, centred, and its scroll bars
# show; either way its bottom right corner is on the screen. Where the screen
# is too low but wide enough (1024 x 600), the window takes the vertical
# scroll bar's width beside the layout and shows no horizontal bar. Once more with
# the window manager started after the window, so that the frame is reported
# late, and once on a 1366 x 768 screen at 125 %.
#
#   dbus-run-session -- window_fits.sh PROGRAM
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
program="${1:?usage: window_fits.sh PROGRAM}"
source "$here/desktop.sh"
require_tools Xvfb openbox xdotool xprop import /usr/libexec/at-spi-bus-launcher /usr/bin/python3

# The work area that the window manager announces: x y width height.
work_area() { xprop -root _NET_WORKAREA | sed -n 's/.*= *//p' | cut -d, -f1-4 | tr -d ' ' | tr ',' ' '; }

near() { (($1 - $2 <= tolerance && $2 - $1 <= tolerance)); }
expect_outer() { # expected x, y, width, height
  near "$outer_x" "$1" && near "$outer_y" "$2" && near "$outer_w" "$3" && near "$outer_h" "$4"
}

check_screen() { # WIDTHxHEIGHT, how: first (the manager before the window), late, or scaled (125 %)
  local size="$1" order="$2" ax ay aw ah w h scale=100 tolerance=0
  start_desktop "$size"
  if [[ "$order" == scaled ]]; then
    # A laptop's 1366 x 768 at 125 %: the window's pixels are larger, its
    # frame's are not; rounding may differ by a pixel.
    scale=125 tolerance=2
    start_program "$program" QT_SCALE_FACTOR=1.25
  elif [[ "$order" == late ]]; then
    end_pid wm_pid
    start_program "$program"
    sleep 0.5
    step "openbox starts after the window"
    start_wm || fail "openbox did not take the screen: $(cat "$desktop_work/openbox.log")"
  else
    start_program "$program"
  fi
  # A manager that has just started may not have published its work area yet.
  have_work_area() { read -r ax ay aw ah <<<"$(work_area)"; [[ -n "$ah" ]]; }
  retry 10 have_work_area || fail "$size ($order): the window manager published no work area"
  w=$((870 * scale / 100)) h=$((640 * scale / 100))
  local full_w=$w full_h=$h
  w=$((aw < w ? aw : w)) h=$((ah < h ? ah : h))
  # One side cut: the other takes the scroll bar's width (Fusion's, 14) too.
  local bar=$((14 * scale / 100))
  if ((h < full_h && w == full_w)); then w=$((aw < w + bar ? aw : w + bar)); fi
  if ((w < full_w && h == full_h)); then h=$((ah < h + bar ? ah : h + bar)); fi
  local x=$((ax + (aw - w) / 2)) y=$((ay + (ah - h) / 2))
  settled() { outer_geometry && expect_outer "$x" "$y" "$w" "$h"; }
  retry 20 settled ||
    fail "$size ($order): the window is ${outer_w:-?} x ${outer_h:-?} at (${outer_x:-?}, ${outer_y:-?}) frame included, expected $w x $h at ($x, $y) in the work area $aw x $ah"
  # Its bottom right corner is on the screen.
  ((outer_x + outer_w <= ax + aw && outer_y + outer_h <= ay + ah)) || fail "$size: the corner is off the screen"
  # The bars: one where the other side had room for it, else both.
  local bars=no
  if ((h < full_h && w < full_w + bar)) || ((w < full_w && h < full_h + bar)); then bars=yes
  elif ((h < full_h)); then bars=vertical
  elif ((w < full_w)); then bars=horizontal
  fi
  # The accessibility client's first registration can time out on a loaded
  # machine (it then aborts); one more try tells that from a real failure.
  local rc
  /usr/bin/python3 "$here/scroll_bars.py" "$bars"; rc=$?
  if ((rc >= 128)); then
    sleep 1
    /usr/bin/python3 "$here/scroll_bars.py" "$bars"; rc=$?
  fi
  ((rc == 0)) || fail "$size: scroll bars"
  echo "   $size ($order): outer $outer_w x $outer_h at ($outer_x, $outer_y), scroll bars: $bars"
  stop_desktop
}

check_screen 1280x1024 first
check_screen 1024x600 first
check_screen 800x600 first
check_screen 1280x1024 late
check_screen 1366x768 scaled
echo "ok: the window fits every screen"
