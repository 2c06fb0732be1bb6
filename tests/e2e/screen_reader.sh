#!/usr/bin/env bash
# The lesson heard through a real screen reader: Orca with speech-dispatcher,
# whose one output module writes every text it is given to a transcript
# instead of a sound card, on a desktop with openbox and the accessibility
# bus, in a Japanese session. screen_reader.py presses the keys and reads
# the transcript.
#
#   dbus-run-session -- screen_reader.sh PROGRAM [PAGE]
#
# With PAGE (the built velmora.html), the same lesson follows in Chromium,
# then in Firefox, each on the screen with its accessibility on.
# SCREEN_READER_ONLY=desktop, page (both browsers), chromium or firefox runs
# one part alone.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
program="${1:?usage: screen_reader.sh PROGRAM [PAGE]}"
page="${2:-}"
source "$here/desktop.sh"
require_tools Xvfb openbox xdotool xprop /usr/libexec/at-spi-bus-launcher /usr/bin/python3 /usr/bin/orca \
  /usr/bin/speech-dispatcher /usr/lib/speech-dispatcher-modules/sd_generic

speechd_pid=""
orca_pid=""
alone=()
browser_pid=""
# Ends a process by its id: asked first, then told, so that a browser or a
# screen reader busy shutting down cannot hold the test past its time.
end_soon() { # variable name holding a pid
  local pid="${!1}" tries=25
  [[ -n "$pid" ]] || return 0
  kill "$pid" 2>/dev/null
  while kill -0 "$pid" 2>/dev/null && ((tries-- > 0)); do sleep 0.2; done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  printf -v "$1" '%s' ""
}
# unshare ignores SIGTERM and passes no signal on: Orca, the namespace's
# first process, is asked to end itself, and unshare ends with it.
end_orca() {
  local child
  if ((${#alone[@]})) && [[ -n "$orca_pid" ]]; then
    for child in $(cat "/proc/$orca_pid/task/$orca_pid/children" 2>/dev/null); do kill "$child" 2>/dev/null; done
  fi
  end_soon orca_pid
}
screen_reader_cleanup() {
  end_soon browser_pid
  end_orca
  end_pid speechd_pid
  desktop_cleanup
}
trap screen_reader_cleanup EXIT

start_desktop 1280x1024
work="$desktop_work"
transcript="$work/transcript.txt"
: >"$transcript"

step "the Japanese session's locale, ja_JP.UTF-8, made in $work/locales"
# Built with localedef into a directory of its own, which LOCPATH shows to
# every process of the session; the machine's locales stay as they are. A
# session whose locale is missing runs in C: Orca then names the speech
# language "C", and the Japanese texts reach the transcript as "?".
mkdir -p "$work/locales"
/usr/bin/localedef -i ja_JP -f UTF-8 "$work/locales/ja_JP.UTF-8" >"$work/localedef.out" 2>&1
(($? <= 1)) || fail "localedef ja_JP.UTF-8: $(cat "$work/localedef.out")"  # 1: warnings only
export LOCPATH="$work/locales"

step "speech-dispatcher, writing what it would speak to $transcript"
# Nothing of the machine's or the user's: its own configuration, an ALSA
# null device for the audio that it opens but never plays, its own socket.
mkdir -p "$work/speechd/modules"
cat >"$work/speechd/speechd.conf" <<CONF
AddModule "transcript" "sd_generic" "transcript.conf"
DefaultModule transcript
DefaultLanguage "ja"
AudioOutputMethod "alsa"
AudioALSADevice "null"
CONF
# The module's command gets each text as \$DATA, quoted for the shell.
cat >"$work/speechd/modules/transcript.conf" <<CONF
GenericExecuteSynth "printf '%s\\\\n' \'\$DATA\' >> $transcript"
GenericLanguage "ja" "ja" "utf-8"
GenericLanguage "en" "en" "utf-8"
AddVoice "ja" "MALE1" "ja"
AddVoice "en" "MALE1" "en"
DefaultVoice "ja"
CONF
socket="$work/speechd.sock"
/usr/bin/speech-dispatcher -s -t 0 -C "$work/speechd" -L "$work" -c unix_socket -S "$socket" \
  >"$work/speechd.out" 2>&1 &
speechd_pid=$!
retry 10 test -S "$socket" || fail "speech-dispatcher did not start: $(cat "$work/speechd.out")"

step "Orca with its own, empty settings"
# Orca's own words stay English (Debian's catalogue is mostly untranslated);
# the program runs in Japanese. GSettings in memory: nothing is written.
mkdir -p "$work/orca" "$work/home"
# Orca refuses to start while any other process of this user is named orca
# (it asks pgrep), and with --replace it would end that one: another test run
# on the same machine, or a pupil's own screen reader, would collide with
# this one. As root, Orca therefore runs in a PID namespace of its own with
# its own /proc, where it sees no other process; it is that namespace's first
# process, so that when it ends, whatever it started ends with it. Without
# the privilege it runs as is.
if ((EUID == 0)) && /usr/bin/unshare --pid --fork --mount-proc /bin/true 2>/dev/null; then
  alone=(/usr/bin/unshare --pid --fork --mount-proc --kill-child --)
fi
"${alone[@]}" /usr/bin/env HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" GSETTINGS_BACKEND=memory \
  SPEECHD_ADDRESS="unix_socket:$socket" LANG=ja_JP.UTF-8 LANGUAGE=ja \
  /usr/bin/orca -u "$work/orca" --debug-file "$work/orca.debug" >"$work/orca.out" 2>&1 &
orca_pid=$!
export TRANSCRIPT="$transcript"
/usr/bin/python3 "$here/screen_reader.py" wait-for-orca || fail "Orca did not speak: $(tail -5 "$work/orca.out")"

start_program "$program" LANG=ja_JP.UTF-8 LANGUAGE=ja
keep() { [[ -n "${SCREEN_READER_KEEP:-}" ]] && cp "$work/orca.debug" "$transcript" "$SCREEN_READER_KEEP/"; true; }
# One more try of the desktop lesson, on a fresh window, when the first did
# not hear what it should: on a loaded machine Orca has been seen to let Qt's
# key events time out (QSpiApplication::keyEventError) and lose the run's
# first message. A second miss fails.
desktop_lesson() { # the transcript's line from which the lesson is heard
  TRANSCRIPT_FROM="$1" /usr/bin/python3 "$here/screen_reader.py" desktop
}
only="${SCREEN_READER_ONLY:-all}"
if [[ "$only" == all || "$only" == desktop ]] && ! desktop_lesson 0; then
  keep
  step "the desktop lesson once more, on a fresh window"
  stop_program
  from="$(grep -c . "$transcript")"
  start_program "$program" LANG=ja_JP.UTF-8 LANGUAGE=ja
  desktop_lesson "$from" || fail "the desktop lesson as heard was not as expected"
fi
stop_program
if [[ -n "$page" && "$only" != desktop && "$only" != firefox ]]; then
  step "the page in Chromium, its accessibility on"
  # What was said before stays out of the page's transcript.
  export TRANSCRIPT_FROM="$(grep -c . "$transcript")"
  # A fresh profile that offers no translation of the Japanese page.
  mkdir -p "$work/chromium/Default"
  echo '{"translate": {"enabled": false}}' >"$work/chromium/Default/Preferences"
  sandbox=()
  ((EUID == 0)) && sandbox=(--no-sandbox)  # Chromium's sandbox refuses to run as root
  /usr/bin/chromium "${sandbox[@]}" --force-renderer-accessibility --user-data-dir="$work/chromium" --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync --disable-gpu --lang=ja \
    --disable-features=Translate,TranslateUI \
    --window-size=1280,1000 --window-position=0,0 "file://$(realpath "$page")" >"$work/chromium.out" 2>&1 &
  browser_pid=$!
  /usr/bin/python3 "$here/screen_reader.py" page chromium || { keep; fail "the page's lesson as heard in Chromium was not as expected"; }
  end_soon browser_pid
fi
if [[ -n "$page" && "$only" != desktop && "$only" != chromium ]]; then
  step "the page in Firefox, its accessibility on"
  export TRANSCRIPT_FROM="$(grep -c . "$transcript")"
  # A fresh profile: no first-run pages, no updates, no reports, no
  # translation offer; accessibility on as the desktop asks for it.
  mkdir -p "$work/firefox"
  cat >"$work/firefox/user.js" <<'PREFS'
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.auto", false);
user_pref("app.update.enabled", false);
user_pref("browser.translations.enable", false);
user_pref("browser.tabs.warnOnClose", false);
user_pref("intl.accept_languages", "ja");
user_pref("accessibility.force_disabled", -1);
user_pref("browser.sessionstore.resume_from_crash", false);
PREFS
  /usr/bin/env GNOME_ACCESSIBILITY=1 MOZ_CRASHREPORTER_DISABLE=1 /usr/bin/firefox-esr --no-remote --new-instance \
    --profile "$work/firefox" --width 1280 --height 1000 "file://$(realpath "$page")" >"$work/firefox.out" 2>&1 &
  browser_pid=$!
  /usr/bin/python3 "$here/screen_reader.py" page firefox || { keep; fail "the page's lesson as heard in Firefox was not as expected"; }
  end_soon browser_pid
fi
keep
echo "ok: the lesson is heard as it is done"
