#!/usr/bin/env bash
# The real program under Xvfb follows the desktop's high-contrast setting:
# GSettings through its keyfile backend (the desktop's settings as a file
# that the test writes). Started with the setting on (GNOME's key, then an
# older desktop's theme), the start button's caption is black at 7:1 or more
# and the slider's track black; switched on while it runs, the window follows;
# switched off again, it shows exactly the pixels it showed before. Then the
# same through dconf, as a GNOME session keeps the setting: gsettings sets
# it, dconf's own writer on a private session bus stores it.
#
#   high_contrast.sh PROGRAM [SHOTS_DIR]
#
# With SHOTS_DIR, the window's screenshots are kept there (default.png,
# high-contrast.png).
set -uo pipefail

program="${1:?usage: high_contrast.sh PROGRAM [SHOTS_DIR]}"
shots="${2:-}"
for tool in /usr/bin/Xvfb /usr/bin/xdotool /usr/bin/import /usr/bin/convert /usr/bin/python3 /usr/bin/gsettings \
  /usr/bin/dbus-daemon /usr/libexec/dconf-service; do
  [[ -x "$tool" ]] || { echo "FAIL: $tool is not installed"; exit 1; }
done
[[ -f /usr/share/glib-2.0/schemas/org.gnome.desktop.a11y.interface.gschema.xml ]] ||
  { echo "FAIL: the desktop's schemas are not installed (gsettings-desktop-schemas)"; exit 1; }

work="$(mktemp -d)"
xvfb_pid=""
program_pid=""
bus_pid=""
cleanup() {
  [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null
  [[ -n "$bus_pid" ]] && kill "$bus_pid" 2>/dev/null
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
fail() { report_failure "$work" "$@"; exit 1; }

# -noreset: the program starts twice, and a server that resets as its last
# client leaves may refuse the next one for a moment.
launch_xvfb DISPLAY "$work/xvfb.log" -noreset -screen 0 1280x800x24 ||
  fail "Xvfb gave no display number: $(cat "$work/xvfb.log")"
xvfb_pid="${xvfb_pids[-1]}"
export DISPLAY XDG_RUNTIME_DIR="$work/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
retry 10 xdotool getmouselocation >/dev/null 2>&1 || fail "Xvfb on $DISPLAY does not answer"
export GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME="$work/config"
keyfile="$XDG_CONFIG_HOME/glib-2.0/settings/keyfile"
mkdir -p "$(dirname "$keyfile")"
settings() { printf '%b' "$1" >"$keyfile.new" && mv "$keyfile.new" "$keyfile"; }
gnome_on='[org/gnome/desktop/a11y/interface]\nhigh-contrast=true\n'
gnome_off='[org/gnome/desktop/a11y/interface]\nhigh-contrast=false\n'
theme_on="[org/gnome/desktop/interface]\ngtk-theme='HighContrast'\n"

start() {
  "$program" >"$work/program.out" 2>"$work/program.err" &
  program_pid=$!
  retry 20 find_window || fail "no visible window named Velmora"
  sleep 1  # the first paint
}
stop() { kill "$program_pid" 2>/dev/null; wait "$program_pid" 2>/dev/null; program_pid=""; }
shoot() { /usr/bin/import -window "$window" "$work/$1.png" || fail "no screenshot"; }
# Shoots until the window shows something else than the given picture.
shoot_changed() { # name, picture before
  local deadline=$((SECONDS + 10))
  while shoot "$1"; cmp -s "$work/$1.png" "$work/$2.png"; do
    ((SECONDS >= deadline)) && fail "the window did not change from $2"
    sleep 0.2
  done
  sleep 0.3 && shoot "$1"
}
# The colours the pupil sees: the start button's face and its caption's
# colour, their contrast, and the slider's track against the window.
measure() { # picture
  /usr/bin/convert "$work/$1.png" -depth 8 ppm:- | /usr/bin/python3 -c '
import collections, sys
data = sys.stdin.buffer.read()
fields = data.split(maxsplit=4)
width, height = int(fields[1]), int(fields[2])
pixels = fields[4]
def at(x, y):
    i = 3 * (y * width + x)
    return tuple(pixels[i:i + 3])
def lum(c):
    ch = [v / 255 for v in c]
    ch = [v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4 for v in ch]
    return 0.2126 * ch[0] + 0.7152 * ch[1] + 0.0722 * ch[2]
def ratio(a, b):
    la, lb = lum(a) + 0.05, lum(b) + 0.05
    return max(la, lb) / min(la, lb)
# The start button: 552, 512, 297 x 49; its caption in the middle.
count = collections.Counter(at(x, y) for y in range(520, 553) for x in range(592, 809))
face = count.most_common(1)[0][0]
text = max(count, key=lambda c: ratio(c, face))
# The slider: 40, 456, 817 x 41; a column between two ticks.
window = at(400, 458)
track = max((at(400, y) for y in range(456, 497)), key=lambda c: ratio(c, window))
hexa = lambda c: "#%02X%02X%02X" % c
print("caption=%s face=%s caption_ratio=%.2f track=%s window=%s track_ratio=%.2f" %
      (hexa(text), hexa(face), ratio(text, face), hexa(track), hexa(window), ratio(track, window)))'
}
field() { sed -n "s/.*\b$1=\([^ ]*\).*/\1/p" <<<"$2"; }
at_least() { /usr/bin/python3 -c "import sys; sys.exit(0 if float('$1') >= float('$2') else 1)"; }

step "the desktop asks for no high contrast: the specified colours"
settings "$gnome_off"
start
shoot default
m="$(measure default)"; echo "   $m"
[[ "$(field caption "$m")" == "#FF0000" ]] || fail "the caption is $(field caption "$m"), not the specified red"
at_least "$(field track_ratio "$m")" 3 || fail "the slider's track stands at $(field track_ratio "$m"):1 against the window"

step "switched on while the program runs (GNOME's high-contrast key)"
settings "$gnome_on"
shoot_changed high-contrast default
m="$(measure high-contrast)"; echo "   $m"
[[ "$(field caption "$m")" == "#000000" ]] || fail "the caption is $(field caption "$m") in high contrast"
at_least "$(field caption_ratio "$m")" 7 || fail "the caption stands at $(field caption_ratio "$m"):1"
at_least "$(field track_ratio "$m")" 7 || fail "the track stands at $(field track_ratio "$m"):1"

step "switched off again: every pixel as before"
settings "$gnome_off"
shoot_changed back high-contrast
cmp -s "$work/back.png" "$work/default.png" || fail "the window differs from its first picture"
stop

step "started under an older desktop's high-contrast theme"
settings "$theme_on"
start
shoot theme
m="$(measure theme)"; echo "   $m"
[[ "$(field caption "$m")" == "#000000" ]] || fail "the caption is $(field caption "$m") under the theme"
stop

step "dconf's store: switched on for the first time while it runs (no settings written before)"
unset GSETTINGS_BACKEND
# The configuration directory is made by dconf's writer at its first write.
export XDG_CONFIG_HOME="$work/dconf-home/config" XDG_RUNTIME_DIR="$work/dconf-runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
bus="$(/usr/bin/dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 2>"$work/bus.log")" ||
  fail "no session bus: $(cat "$work/bus.log")"
export DBUS_SESSION_BUS_ADDRESS="$(sed -n 1p <<<"$bus")"
bus_pid="$(sed -n 2p <<<"$bus")"
# A session's programs read their settings, which makes dconf's runtime file.
[[ "$(/usr/bin/gsettings get org.gnome.desktop.a11y.interface high-contrast)" == false ]] ||
  fail "gsettings does not read the key's default"
start
shoot dconf-none
cmp -s "$work/dconf-none.png" "$work/default.png" || fail "the window differs from its picture without high contrast"
/usr/bin/gsettings set org.gnome.desktop.a11y.interface high-contrast true || fail "gsettings could not set the key"
[[ -f "$XDG_CONFIG_HOME/dconf/user" ]] || fail "dconf wrote no database"
shoot_changed dconf-first dconf-none
m="$(measure dconf-first)"; echo "   $m"
[[ "$(field caption "$m")" == "#000000" ]] || fail "the caption is $(field caption "$m") once dconf's key is on"
stop

step "dconf's store: started with GNOME's key on"
# dconf's writer takes the runtime file away at each write, and the session's
# programs make it again as they read the change.
[[ "$(/usr/bin/gsettings get org.gnome.desktop.a11y.interface high-contrast)" == true ]] ||
  fail "gsettings does not read the key back"
start
shoot dconf-on
m="$(measure dconf-on)"; echo "   $m"
[[ "$(field caption "$m")" == "#000000" ]] || fail "the caption is $(field caption "$m") with dconf's key on"

step "dconf's store: switched off while it runs, every pixel as without high contrast"
/usr/bin/gsettings set org.gnome.desktop.a11y.interface high-contrast false
shoot_changed dconf-off dconf-on
cmp -s "$work/dconf-off.png" "$work/default.png" || fail "the window differs from its picture without high contrast"

step "dconf's store: an older desktop's high-contrast theme set while it runs"
/usr/bin/gsettings set org.gnome.desktop.interface gtk-theme "'HighContrast'"
shoot_changed dconf-theme dconf-off
m="$(measure dconf-theme)"; echo "   $m"
[[ "$(field caption "$m")" == "#000000" ]] || fail "the caption is $(field caption "$m") under dconf's theme"
stop

if [[ -n "$shots" ]]; then
  mkdir -p "$shots" && cp "$work/default.png" "$work/high-contrast.png" "$shots/"
fi
echo "PASS"
