#!/usr/bin/env bash
# The whole lesson on the real program under Xvfb, as a pupil does it: the
# slider's keys, the spinner's upper arrow, a run from 40 cm for 2 s, the
# context menu's item and a second run that keeps the scale shown, the two
# fields read through the clipboard, and the exit button with exit code 0.
#
#   drive_window.sh PROGRAM [--screenshot FILE]
#
# With --screenshot, the window is also saved (cropped to itself) just before
# the first run starts: the ball at 40 cm on the scale, the time set to 2 s.
set -uo pipefail

program="${1:?usage: drive_window.sh PROGRAM [--screenshot FILE]}"
shift
screenshot=""
while (($#)); do
  case "$1" in
    --screenshot) screenshot="$(realpath -m "${2:?--screenshot needs a file}")"; shift 2 ;;
    *) echo "drive_window.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
for tool in Xvfb xdotool xclip import convert compare; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

work="$(mktemp -d)"
xvfb_pid=""
program_pid=""
clip_pid=""
cleanup() {
  [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null
  [[ -n "$clip_pid" ]] && kill "$clip_pid" 2>/dev/null
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
fail() { report_failure "$work" "$@"; exit 1; }

# --- the display ---------------------------------------------------------
step "starting Xvfb"
start_xvfb "$work" 1280x800

# --- the program and its window -----------------------------------------
step "starting $program on $DISPLAY"
"$program" >"$work/program.out" 2>"$work/program.err" &
program_pid=$!
retry 20 find_window || fail "no visible window named Velmora"
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
win_x=$X win_y=$Y
echo "   window $window at ($win_x, $win_y), $WIDTH x $HEIGHT"
[[ "$WIDTH" == 870 && "$HEIGHT" == 640 ]] || fail "window is $WIDTH x $HEIGHT, expected 870 x 640 (no frame without a window manager)"

# Points in the window's client area, on the screen.
sx() { echo $((win_x + $1)); }
sy() { echo $((win_y + $1)); }
click_at() { # client x, client y, [button]
  xdotool mousemove --sync "$(sx "$1")" "$(sy "$2")" click "${3:-1}"
}
key() { xdotool key --delay 30 "$@"; }
park_pointer() { xdotool mousemove --sync 1279 799; }

# The picture's pixels on a screenshot: Image1's picture starts at client
# (12, 108).
shoot() { import -window root "$work/shot.png" || fail "screenshot failed"; }
pixel() { # picture x, picture y -> #RRGGBB
  convert "$work/shot.png" -crop "1x1+$(sx $((12 + $1)))+$(sy $((108 + $2)))" -depth 8 txt:- |
    grep -o '#[0-9A-Fa-f]\{6\}' | head -1 | tr a-f A-F
}
# How many pixels differ between two pictures, as a whole number. compare
# prints the count first on its error output: ImageMagick 6 as an integer
# (in %g form, "1.2e+06", when large), 7.1.2 as a fraction ("110.233"), and
# 7 adds the normalised figure after it.
differing_pixels() { # picture, picture
  local out
  out=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
  [[ "$out" =~ ^[[:space:]]*([0-9]+(\.[0-9]+)?([eE][+-]?[0-9]+)?)([[:space:]]|$) ]] || { echo "$out"; return 1; }
  LC_ALL=C printf '%.0f\n' "${BASH_REMATCH[1]}"
}
expect_pixel() { # picture x, picture y, colour, what
  local got
  got=$(pixel "$1" "$2")
  [[ "$got" == "$3" ]] || fail "$4: picture pixel ($1, $2) is $got, expected $3"
}

# --- focus ---------------------------------------------------------------
# Without a window manager nobody hands the window the focus: set the X
# input focus directly, then check that it took.
focus_window() {
  xdotool windowfocus "$window" 2>/dev/null
  [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$window" ]]
}
retry 10 focus_window || fail "the window does not take the keyboard focus"
sleep 0.3

# --- reading a field through the clipboard -------------------------------
# The Tab order is TrackBar1, Button1, Edit2, Edit1, BitBtn1; a field that
# gets the focus by Tab selects its text. The clipboard first holds a marker,
# so that a copy that did not happen cannot pass for one.
clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }
clipboard_holds() { [[ "$(clipboard)" == "$1" ]]; }
copy_focused_field() { # sets field_text
  [[ -n "$clip_pid" ]] && kill "$clip_pid" 2>/dev/null
  printf 'no-copy' | xclip -i -selection clipboard -quiet >/dev/null 2>&1 &
  clip_pid=$!
  retry 5 clipboard_holds no-copy || fail "the clipboard cannot be set"
  key ctrl+c
  field_text=no-copy
  for _ in $(seq 25); do
    field_text="$(clipboard)"
    [[ "$field_text" != no-copy ]] && break
    sleep 0.2
  done
}
# From the slider: Tab x3 to Edit1 (x2 to Edit2), copy, Shift+Tab back.
expect_field() { # Edit1 | Edit2, expected text, what
  local tabs=3
  [[ "$1" == Edit2 ]] && tabs=2
  key $(printf 'Tab %.0s' $(seq $tabs))
  sleep 0.2
  copy_focused_field
  key $(printf 'shift+Tab %.0s' $(seq $tabs))
  sleep 0.2
  [[ "$field_text" == "$2" ]] || fail "$3: $1 reads '$field_text', expected '$2'"
  echo "   $1 reads '$field_text'"
}

# --- the slider's keys ----------------------------------------------------
step "slider: End, Home, Right x40"
key End
expect_field Edit1 200 "End on the slider"
key Home
expect_field Edit1 0 "Home on the slider"
key $(printf 'Right %.0s' $(seq 40))
expect_field Edit1 40 "Right x40 on the slider"

# --- the spinner ----------------------------------------------------------
# UpDown1 lies in Panel2 (280, 512) at (209, 12), 17 x 24; its upper arrow
# is the top half.
step "spinner: 19 clicks on the upper arrow"
xdotool mousemove --sync "$(sx 497)" "$(sy 529)"
for _ in $(seq 19); do
  xdotool click 1
  sleep 0.08
done
park_pointer
expect_field Edit2 2 "19 clicks on the spinner's upper arrow"

# The ball at 40 cm: its box is (190, 245)-(205, 260).
shoot
expect_pixel 197 252 "#FF0000" "ball placed at 40 cm"
if [[ -n "$screenshot" ]]; then
  mkdir -p "$(dirname "$screenshot")"
  import -window "$window" "$screenshot" || fail "could not save $screenshot"
  echo "   window saved to $screenshot"
fi

# --- a run from 40 cm for 2 s ---------------------------------------------
# After 20 ticks the ball lies a hair below the foot: its box (29, 285)-
# (44, 300) is one pixel left of the box at 0 cm, (30, 285)-(45, 300). On its
# middle row, x = 29 is the outline, 30 the red inside, 44 the white ground.
ball_at_foot() {
  shoot
  [[ "$(pixel 30 292)" == "#FF0000" && "$(pixel 29 292)" == "#000000" && "$(pixel 44 292)" == "#FFFFFF" ]]
}
step "start: BitBtn1"
click_at 700 536
park_pointer
retry 10 ball_at_foot || {
  shoot
  fail "the run did not end with the ball at the foot: pixels (29, 292) $(pixel 29 292), (30, 292) $(pixel 30 292), (44, 292) $(pixel 44 292)"
}
sleep 0.4  # the end tick has drawn; nothing more may come
shoot
expect_pixel 30 292 "#FF0000" "ball after the run"
expect_pixel 197 252 "#FFFFFF" "the start position after the run"
cp "$work/shot.png" "$work/run1.png"
# Focus went to the start button; Shift+Tab reaches the slider through Edit1.
key shift+Tab shift+Tab shift+Tab shift+Tab
sleep 0.2
expect_field Edit2 2 "the time field after the run"
expect_field Edit1 40 "the position field after the run"

# --- the context menu: keep the scale shown --------------------------------
step "context menu: メモリを常に表示する"
# The menu is a window of its own, of the program's class, whose top
# left corner lies at the pointer.
menu_open() {
  local id
  for id in $(xdotool search --onlyvisible --class '^velmora$' 2>/dev/null); do
    [[ "$id" == "$window" ]] && continue
    eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
    menu_at="$X,$Y"
    return 0
  done
  return 1
}
click_at 500 200 3
retry 5 menu_open || fail "a right click on the picture opened no menu"
[[ "$menu_at" == "$(sx 500),$(sy 200)" ]] || fail "the menu opened at $menu_at, not at the pointer $(sx 500),$(sy 200)"
key Down Return
menu_closed() { ! menu_open; }
retry 5 menu_closed || fail "the menu stayed open after choosing its item"
park_pointer

# A second run from the same mark, without touching the slider: only the
# menu's item keeps the scale, so its end picture differs from the first
# one's by the scale alone.
step "second run with the scale kept"
click_at 700 536
park_pointer
# The ball lies at the foot from the first run until this one starts: wait
# for it to leave (the run takes 2 s), then for it to come back.
ball_away() { ! ball_at_foot; }
retry 10 ball_away || fail "the second run did not start: the ball stayed at the foot"
retry 10 ball_at_foot || fail "the second run did not end with the ball at the foot"
sleep 0.4
shoot
convert "$work/shot.png" -crop "841x337+$(sx 12)+$(sy 108)" +repage "$work/picture2.png"
convert "$work/run1.png" -crop "841x337+$(sx 12)+$(sy 108)" +repage "$work/picture1.png"
differing=$(differing_pixels "$work/picture1.png" "$work/picture2.png") || fail "compare gave no pixel count: $differing"
((differing > 100)) || fail "the picture after the second run shows no scale ($differing pixels differ from the first run's)"
ball_differs=$(differing_pixels "$work/picture1.png[15x15+29+285]" "$work/picture2.png[15x15+29+285]") ||
  fail "compare gave no pixel count: $ball_differs"
((ball_differs == 0)) || fail "the ball differs between the two runs ($ball_differs pixels)"
echo "   the scale adds $differing pixels; the ball is the same"

# --- the exit button --------------------------------------------------------
step "exit: 終了"
click_at 800 584
ended() { ! kill -0 "$program_pid" 2>/dev/null; }
retry 10 ended || fail "the program did not end after 終了"
wait "$program_pid"
code=$?
program_pid=""
[[ $code -eq 0 ]] || fail "exit code $code after 終了, expected 0"
echo "ok: the lesson ran end to end; exit code 0"
