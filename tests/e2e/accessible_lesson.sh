#!/usr/bin/env bash
# The lesson through the accessibility bus and the keyboard alone, in a
# Japanese session on a 1280 x 1024 screen under openbox (accessible_lesson.py
# says what it checks).
#
#   dbus-run-session -- accessible_lesson.sh PROGRAM
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
program="${1:?usage: accessible_lesson.sh PROGRAM}"
source "$here/desktop.sh"
require_tools Xvfb openbox xdotool xprop import /usr/libexec/at-spi-bus-launcher /usr/bin/python3

start_desktop 1280x1024
# A Japanese session, as in the classroom.
start_program "$program" LANG=ja_JP.UTF-8 LANGUAGE=ja
/usr/bin/python3 "$here/accessible_lesson.py" || fail "the accessible lesson failed"
# Closed through the accessibility bus, the window goes with every control
# that assistive technology was reading, and the program ends with 0.
ended() { ! kill -0 "$program_pid" 2>/dev/null; }
retry 10 ended || fail "the program did not end after 終了"
wait "$program_pid"
code=$?
program_pid=""
((code == 0)) || fail "exit code $code after 終了, expected 0"
echo "ok: the program ended with exit code 0"
