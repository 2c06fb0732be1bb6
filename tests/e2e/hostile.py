#!/usr/bin/python3
"""What a school desktop may do to the real program, one row each, under a
private Xvfb: the display lost while the window is idle and during a run (the
server ended, or the connection closed by the server), each ending signal,
each limit on the process, each family of locales (the non-UTF-8 Japanese
ones too). Every row checks the ending: the exit code (or the signal), the
one line on stderr that names the cause or none, and no crash (a crash ends
in a signal that nobody sent). The locale rows do the keyboard lesson and
check the fields' texts and that the window is the C locale's, pixel for
pixel (left to right, the same texts).

The locale and limit rows run natively on Wayland as well, under Debian's
weston: its X11 backend nested in a private Xvfb, where xdotool's keys reach
weston's seat (its headless backend has no input). There the window must be
the X window of the same row, pixel for pixel, also with the fields' texts.

    hostile.py PROGRAM [--sanitized]

--sanitized: the rows that a program built with AddressSanitizer can run
(it reserves terabytes of address space for its shadow memory, so no
ulimit -v row), with the lesson in the C and the Arabic locale only.
"""

import os
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_support  # noqa: E402
from e2e_support import RowFailed, check  # noqa: E402

program = os.path.realpath(sys.argv[1])
sanitized = "--sanitized" in sys.argv[2:]
# A sanitized program starts and draws several times slower.
patience = 3.0 if sanitized else 1.0
work = tempfile.mkdtemp(prefix="velmora-hostile-")
servers = []
failures = []

for tool in ("/usr/bin/Xvfb", "/usr/bin/xdotool", "/usr/bin/xclip", "/usr/bin/import", "/usr/bin/compare",
             "/usr/bin/convert", "/usr/bin/localedef", "/usr/bin/xwininfo"):
    if not os.path.exists(tool):
        print("FAIL: %s is not installed" % tool)
        sys.exit(1)


def cleanup():
    for server in servers:
        if server.poll() is None:
            server.kill()
            server.wait()
    shutil.rmtree(work, ignore_errors=True)


def wait_until(condition, seconds):
    return e2e_support.wait_until(condition, seconds * patience)


# ---- the display ---------------------------------------------------------------

def start_xvfb(size="1280x800"):
    """A private Xvfb that picks its own display number; returns (process, ":N")."""
    server, display = e2e_support.start_xvfb(os.path.join(work, "xvfb.log"), size)
    servers.append(server)
    if not display:
        print("FAIL: Xvfb gave no display number")
        sys.exit(1)
    return server, display


def stop_xvfb(server):
    if server.poll() is None:
        server.terminate()
    server.wait()


def x(display, *args, timeout=10):
    """A tool on the display: its stdout, or None when it failed."""
    try:
        done = subprocess.run(list(args), env=dict(os.environ, DISPLAY=display), capture_output=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return None
    return done.stdout.decode(errors="replace") if done.returncode == 0 else None


def differing_pixels(a, b):
    """How many pixels differ between two pictures, or None when compare gave no count.
    compare prints the count first on its error output: ImageMagick 6 as an integer
    (in %g form when large), 7.1.2 as a fraction, and 7 adds a normalised figure."""
    out = subprocess.run(["/usr/bin/compare", "-metric", "AE", a, b, "null:"], capture_output=True).stderr.decode()
    found = re.match(r"\s*([0-9]+(?:\.[0-9]+)?(?:[eE][+-]?[0-9]+)?)(?:\s|$)", out)
    return round(float(found.group(1))) if found else None


# ---- the program ----------------------------------------------------------------

def session_environment(display, extra):
    """The program's environment on an X display (":N") or, natively, on a
    Wayland compositor (a NestedWeston: no X display for the program)."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE",
                        "DBUS_SESSION_BUS_ADDRESS", "LANGUAGE")
           and not k.startswith("LC_")}
    env.update(XDG_RUNTIME_DIR=runtime, LANG="C.UTF-8")
    if isinstance(display, NestedWeston):
        env.update(WAYLAND_DISPLAY=display.name, XDG_SESSION_TYPE="wayland")
    else:
        env.update(DISPLAY=display)
    env.update(extra)
    return env


class NestedWeston:
    """Debian's weston with its X11 backend in a private Xvfb, kiosk shell: a
    window fills the output from its top left. The program runs on it
    natively (Qt's Wayland plugin) with no X display of its own."""
    def __init__(self):
        self.xvfb, self.display = start_xvfb("1100x760")
        self.name = "velmora-hostile-wayland"
        # Its clients repeat a held key themselves after the compositor's
        # delay: on a loaded machine a key's release may come later than that.
        config = os.path.join(work, "weston.ini")
        with open(config, "w") as f:
            f.write("[keyboard]\nrepeat-delay=30000\nrepeat-rate=1\n")
        env = dict(session_environment(self.display, {}))
        log = open(os.path.join(work, "weston.log"), "wb")
        self.weston = subprocess.Popen(
            ["/usr/bin/weston", "--config=" + config, "--socket=" + self.name, "--idle-time=0", "--use-pixman",
             "--backend=x11-backend.so", "--shell=kiosk-shell.so", "--width=1000", "--height=700"],
            env=env, stdout=log, stderr=log)
        servers.append(self.weston)

        def window():
            tree = x(self.display, "/usr/bin/xwininfo", "-root", "-tree") or ""
            found = re.search(r'^\s+(0x[0-9a-f]+) "Weston Compositor', tree, re.M)
            return found and os.path.exists(os.path.join(runtime, self.name)) and found.group(1)
        self.window = e2e_support.wait_until(lambda: self.weston.poll() is None and window(), 20)
        if not self.window:
            print("FAIL: weston did not start: %s" % open(log.name, errors="replace").read()[-500:])
            sys.exit(1)


class Program:
    def __init__(self, display, extra=None, limits=(), args=(), wrapper=()):
        self.display = display
        self.err_path = os.path.join(work, "program.err")

        def limit():
            # No core file lands anywhere; a crash still shows as its signal.
            resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
            for which, value in limits:
                resource.setrlimit(which, (value, value))

        with open(self.err_path, "wb") as err:
            self.process = subprocess.Popen([*wrapper, program, *args], env=session_environment(display, extra or {}), cwd=work,
                                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=err,
                                            preexec_fn=limit)
        self.window = None

    def find_window(self):
        if isinstance(self.display, NestedWeston):
            return self.find_wayland_window()

        def found():
            check(self.process.poll() is None, "the program ended before its window appeared (%s); stderr: %s" % (
                self.ending(), open(self.err_path, errors="replace").read().strip()))
            out = x(self.display, "/usr/bin/xdotool", "search", "--onlyvisible", "--name", "^Velmora$")
            return out.split()[0] if out and out.split() else None
        self.window = wait_until(found, 20)
        check(self.window, "no visible window named Velmora")
        geometry = x(self.display, "/usr/bin/xdotool", "getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=", 1) for line in geometry.split())
        self.x, self.y = int(values["X"]), int(values["Y"])

        # Without a window manager nobody hands the window the focus.
        def focused():
            x(self.display, "/usr/bin/xdotool", "windowfocus", self.window)
            return (x(self.display, "/usr/bin/xdotool", "getwindowfocus") or "").strip() == self.window
        check(wait_until(focused, 10), "the window does not take the keyboard focus")
        time.sleep(0.3 * patience)

    def find_wayland_window(self):
        """The window in weston's output: the task panel's money green (inside
        its bevel at client (9, 9)) at the output's top left."""
        weston = self.display

        def shown():
            check(self.process.poll() is None, "the program ended before its window appeared (%s); stderr: %s" % (
                self.ending(), open(self.err_path, errors="replace").read().strip()))
            shot = self.shoot("up.png")
            return self.pixel(shot, 9, 9) == "#C0DCC0" and self.pixel(shot, 8, 8) != "#C0DCC0"
        check(wait_until(shown, 20), "no window at the top left of weston's output")
        self.window = weston.window
        # The keys go to weston's window, and weston's pointer (drawn into
        # the output) out of the window's layout.
        x(weston.display, "/usr/bin/xdotool", "windowfocus", "--sync", weston.window)
        x(weston.display, "/usr/bin/xdotool", "mousemove", "--sync", "980", "680")
        time.sleep(0.3 * patience)

    def keys(self, *names):
        display = self.display.display if isinstance(self.display, NestedWeston) else self.display
        x(display, "/usr/bin/xdotool", "key", "--delay", str(int(30 * patience)), *names, timeout=60)

    def wait(self, seconds):
        """The ending: ('exit', code) or ('signal', name), and stderr's lines."""
        try:
            code = self.process.wait(timeout=seconds * patience)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise RowFailed("the program did not end within %d s" % (seconds * patience))
        lines = [line for line in open(self.err_path, errors="replace").read().splitlines() if line.strip()]
        return (("signal", signal.Signals(-code).name) if code < 0 else ("exit", code)), lines

    def ending(self):
        code = self.process.poll()
        return "running" if code is None else ("signal %s" % signal.Signals(-code).name if code < 0 else "exit %d" % code)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    # The window's pixels, and one of them, in client coordinates.
    def shoot(self, name):
        path = os.path.join(work, name)
        if isinstance(self.display, NestedWeston):
            # The output's top left, the size of the X window without a frame.
            check(x(self.display.display, "/usr/bin/import", "-window", self.display.window, "-crop",
                    "870x640+0+0", "+repage", path) is not None, "screenshot failed")
            return path
        check(x(self.display, "/usr/bin/import", "-window", self.window, path) is not None, "screenshot failed")
        return path

    def pixel(self, shot, cx, cy):
        out = subprocess.run(["/usr/bin/convert", shot, "-crop", "1x1+%d+%d" % (cx, cy), "-depth", "8", "txt:-"],
                             capture_output=True).stdout.decode()
        found = re.search(r"#[0-9A-Fa-f]{6}", out)
        return found.group(0).upper() if found else None

    # A field's text through the clipboard: a field that gets the focus by
    # Tab selects its text. The clipboard first holds a marker, so that a
    # copy that did not happen cannot pass for one.
    def copy_focused(self):
        owner = subprocess.Popen(["/usr/bin/xclip", "-i", "-selection", "clipboard", "-quiet"],
                                 env=dict(os.environ, DISPLAY=self.display), stdin=subprocess.PIPE,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        owner.stdin.write(b"no-copy")
        owner.stdin.close()
        clipboard = lambda: x(self.display, "/usr/bin/xclip", "-o", "-selection", "clipboard", timeout=5)
        wait_until(lambda: clipboard() == "no-copy", 5)
        self.keys("ctrl+c")
        text = wait_until(lambda: (lambda t: t if t not in (None, "no-copy") else None)(clipboard()), 5)
        if owner.poll() is None:
            owner.kill()
        owner.wait()
        return text


# ---- the rows --------------------------------------------------------------------

def row(label, before=""):
    def wrap(run):
        def go():
            try:
                said = run()
                print("ok   %-34s %s" % (label, said), flush=True)
            except RowFailed as failure:
                print("FAIL %-34s %s" % (label, failure), flush=True)
                failures.append(label)
        go.label = label
        return go
    return wrap


def expect_ending(ending, lines, want, pattern=None):
    check(ending == want, "ended with %s %s, expected %s %s; stderr: %s" % (ending + want + (lines,)))
    if pattern is None:
        check(not lines, "stderr has %d lines, expected none: %s" % (len(lines), lines))
        return "%s %s, stderr empty" % ending
    check(len(lines) == 1, "stderr has %d lines, expected one: %s" % (len(lines), lines))
    check(re.search(pattern, lines[0]), "stderr does not say /%s/: %s" % (pattern, lines[0]))
    return "%s %s: %s" % (ending + (lines[0],))


LOST = r'^velmora: the connection to the X display "%s" was lost \(the X server ended or closed the connection\)'


def start_a_run(program_):
    """The time set to 3 s and the run started, from the keys."""
    program_.keys("Tab", "Tab", *["Up"] * 29, "Tab", "Tab", "space")
    time.sleep(0.5 * patience)
    check(program_.process.poll() is None, "the program ended during the run (%s)" % program_.ending())


def lost_display(mid_run, how, extra=None, args=()):
    def run():
        server, display = start_xvfb()
        program_ = Program(display, extra, args=args)
        try:
            program_.find_window()
            if mid_run:
                start_a_run(program_)
            if how == "server ended":
                stop_xvfb(server)
            else:  # the server closes the program's connection (xkill)
                x(display, "/usr/bin/xdotool", "windowkill", program_.window)
            ending, lines = program_.wait(10)
        finally:
            program_.kill()
            stop_xvfb(server)
        return expect_ending(ending, lines, ("exit", 3), LOST % re.escape(display))
    return run


def ending_signal(sig):
    def run():
        program_ = Program(shared_display)
        try:
            program_.find_window()
            program_.process.send_signal(sig)
            ending, lines = program_.wait(5)
        finally:
            program_.kill()
        return expect_ending(ending, lines, ("signal", sig.name))
    return run


def refused(limits, pattern, display=None):
    def run():
        program_ = Program(display or shared_display, limits=limits)
        try:
            ending, lines = program_.wait(15)
        finally:
            program_.kill()
        return expect_ending(ending, lines, ("exit", 2), pattern)
    return run


def tight_address_space(display):
    """The tightest ulimit -v under which the program gets past the dynamic
    loader (below it the loader fails, before any of the program's code)."""
    for kib in range(80000, 200001, 10000):
        program_ = Program(display, limits=[(resource.RLIMIT_AS, kib * 1024)])
        ending, lines = program_.wait(15)
        if not (ending == ("exit", 127) and any("error while loading shared libraries" in l for l in lines)):
            return kib
    raise RowFailed("the loader failed under every limit up to 200000 KiB")


def address_space(display=None):
    def run():
        kib = tight_address_space(display or shared_display)
        return "ulimit -v %d: " % kib + refused(
            [(resource.RLIMIT_AS, kib * 1024)],
            r"^velmora: not enough memory to start; the address space is limited to %d KiB \(ulimit -v\)" % kib,
            display)()
    return run


def tight_descriptors(display):
    """The lesson under the tightest ulimit -n that the program accepts (one
    less gets the line of too few file descriptors): it must be the whole
    lesson, the same window, nothing on stderr."""
    def run():
        for limit in range(8, 64):
            program_ = Program(display or shared_display, limits=[(resource.RLIMIT_NOFILE, limit)])
            try:
                ending, lines = program_.wait(15) if wait_until(lambda: program_.process.poll() is not None, 5) \
                    else (None, [])
            finally:
                program_.kill()
            if not (ending == ("exit", 2) and lines and "too few file descriptors" in lines[0]):
                break
        else:
            raise RowFailed("every limit up to 63 file descriptors was refused")
        return "ulimit -n %d: " % limit + lesson("C", ".", [(resource.RLIMIT_NOFILE, limit)], display=display)()
    return run


# The locale rows. The C locale's window after the lesson is the reference.
reference = {}


def lesson(locale, separator, limits=(), environment=None, display=None):
    """The keyboard lesson in LOCALE (a full name: "fr_FR.UTF-8",
    "ja_JP.EUC-JP", "C"), to 終了 and exit 0 with nothing on stderr. On X the
    window after the run is compared with the C locale's, the fields' texts
    read through the clipboard, and the window showing them kept; on Wayland
    (DISPLAY a NestedWeston) the window must be the X row's at both points."""
    wayland = isinstance(display, NestedWeston)
    key = (locale, environment)  # a limit changes nothing in the window

    def run():
        extra = {"LOCPATH": locales, "LANG": locale, "LC_ALL": locale} if locale != "C" else {"LC_ALL": "C"}
        extra.update(environment() if environment else {})
        program_ = Program(display or shared_display, extra, limits)
        try:
            program_.find_window()
            # The task from the keys alone: Right x40, Tab Tab, Up x19, Tab Tab, Space.
            program_.keys(*["Right"] * 40, "Tab", "Tab", *["Up"] * 19, "Tab", "Tab", "space")

            # After 20 ticks the ball lies at the foot: its box's middle row
            # has the outline at x = 29 and the red inside at 30 (picture
            # coordinates; the picture starts at client (12, 108)).
            def at_foot():
                shot = program_.shoot("shot.png")
                return (program_.pixel(shot, 12 + 30, 108 + 292) == "#FF0000" and
                        program_.pixel(shot, 12 + 29, 108 + 292) == "#000000") and shot
            shot = wait_until(at_foot, 10)
            check(shot, "the run from 40 cm did not end with the ball at the foot")
            time.sleep(0.4 * patience)  # the end tick has drawn
            reference["shots"] = reference.get("shots", 0) + 1  # each row's own file
            shot = program_.shoot("after-%s-%d.png" % (locale, reference["shots"]))
            is_reference = locale == "C" and not environment and not wayland
            if is_reference:
                reference["shot"] = shot
            elif "shot" in reference:
                same_window(reference["shot"], shot, "the C locale's on X" if wayland else "the C locale's",
                            "mirrored, or other texts")
            else:
                check(not wayland, "no window of the C locale on X to compare with")
            # From the start button: Shift+Tab to the position field, then to
            # the time field, whose Down presses the spinner's lower arrow.
            if wayland:
                # No clipboard to read: the window that shows the texts must
                # be the one that the X row read them from.
                program_.keys("shift+Tab", "shift+Tab", "Down", "Tab", "shift+Tab")
                check(key in reference, "no X row of this locale to compare the fields with")
                fields = "fields-%d.png" % reference["shots"]
                wait_until(lambda: differing_pixels(reference[key], program_.shoot(fields)) == 0, 5)
                same_window(reference[key], program_.shoot(fields), "the X window's with the fields read there",
                            "other texts in the fields")
                position, time_text = "40", "1%s9" % separator
            else:
                program_.keys("shift+Tab")
                position = program_.copy_focused()
                program_.keys("shift+Tab", "Down", "Tab", "shift+Tab")
                time_text = program_.copy_focused()
                reference[key] = program_.shoot("fields-%d.png" % reference["shots"])
                check(position == "40", "the position field reads %r, expected '40'" % position)
                check(time_text == "1%s9" % separator,
                      "the time field reads %r, expected '1%s9'" % (time_text, separator))
            # To 終了 and press it.
            program_.keys("shift+Tab", "space")
            ending, lines = program_.wait(10)
        finally:
            program_.kill()
        return "position %s, time %s, %s; %s" % (
            position, time_text, "the window is the reference" if is_reference else
            "the X window's, pixel for pixel" if wayland else "the same window as C's",
            expect_ending(ending, lines, ("exit", 0)))
    return run


def same_window(expected, shot, whose, otherwise):
    differing = differing_pixels(expected, shot)
    if differing != 0:
        kept = os.environ.get("E2E_FAILURE_SHOT", os.path.join(os.getcwd(), "hostile-failure"))
        subprocess.run(["/usr/bin/convert", expected, shot, "+append", kept + ".png"])
        raise RowFailed("the window differs from %s in %s pixels (%s; expected | shown: %s.png)" % (
            whose, differing, otherwise, kept))


# ---- the machine's fonts ---------------------------------------------------------
# A school machine may have any fonts, or none: each row gives the program a
# private fontconfig configuration (FONTCONFIG_FILE) with only the row's font
# files, and the desktop's own rules (hinting, antialiasing) as the machine
# has them; the window after the lesson must be the C locale's with this
# machine's fonts, pixel for pixel.
FONT_ROWS = [
    ("no font at all", []),
    ("a Latin font only", ["/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"]),
    ("Noto Sans CJK JP only", ["/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"]),
    ("VL Gothic only", ["/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf",
                        "/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf"]),
]


def font_set(label, files):
    def environment():
        directory = os.path.join(work, "fonts-" + re.sub(r"\W+", "-", label))
        os.makedirs(os.path.join(directory, "files"), exist_ok=True)
        for path in files:
            check(os.path.exists(path), "%s is not installed" % path)
            target = os.path.join(directory, "files", os.path.basename(path))
            if not os.path.exists(target):
                os.symlink(path, target)
        config = os.path.join(directory, "fonts.conf")
        with open(config, "w") as f:
            f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n<fontconfig>\n'
                    '  <dir>%s</dir>\n  <cachedir>%s</cachedir>\n'
                    '  <include ignore_missing="yes">/etc/fonts/conf.d</include>\n</fontconfig>\n'
                    % (os.path.join(directory, "files"), os.path.join(directory, "cache")))
        # No fonts of a user's own either (the rules read them from the home
        # and the XDG folders).
        home = os.path.join(directory, "home")
        os.makedirs(home, exist_ok=True)
        return {"FONTCONFIG_FILE": config, "HOME": home, "XDG_DATA_HOME": os.path.join(home, "data"),
                "XDG_CONFIG_HOME": os.path.join(home, "config")}
    return environment


def make_locales(names):
    """Each locale ("fr_FR.UTF-8", "ja_JP.EUC-JP") made from its source and
    its character map (".SJIS": SHIFT_JIS) in a private directory."""
    directory = os.path.join(work, "locales")
    os.mkdir(directory)
    for name in names:
        source, charmap = name.split(".")
        charmap = {"SJIS": "SHIFT_JIS"}.get(charmap, charmap)
        done = subprocess.run(["/usr/bin/localedef", "-i", source, "-f", charmap, os.path.join(directory, name)],
                              capture_output=True)
        if done.returncode > 1:  # 1: warnings only
            print("FAIL: localedef %s: %s" % (name, done.stderr.decode()))
            sys.exit(1)
    return directory


# ---- the session: the platform's spellings, its buses, small screens, Wayland ----

# Every spelling that selects X gets the same guard.
PLATFORM_SPELLINGS = [("QT_QPA_PLATFORM=XCB", {"QT_QPA_PLATFORM": "XCB"}, ()),
                      ("QT_QPA_PLATFORM=xcb:foo=bar", {"QT_QPA_PLATFORM": "xcb:foo=bar"}, ()),
                      ("QT_QPA_PLATFORM=wayland;xcb", {"QT_QPA_PLATFORM": "wayland;xcb"}, ()),
                      ("-platform wayland;xcb", {}, ("-platform", "wayland;xcb"))]
WITHOUT_WAYLAND_PLUGIN = os.path.join(os.path.dirname(os.path.realpath(__file__)), "without_wayland_plugin.sh")
WITHOUT_ACCESSIBILITY = r"; the program runs without accessibility \(a screen reader cannot read its window\)$"


def keyboard_lesson(program_):
    """The task from the keys alone on a found window; returns the fields'
    texts after the run, read from the start button backwards."""
    program_.keys(*["Right"] * 40, "Tab", "Tab", *["Up"] * 19, "Tab", "Tab", "space")
    # The run has ended once the window stays the same over a few ticks.
    time.sleep(2.0 * patience)

    def still():
        before = program_.shoot("still-a.png")
        time.sleep(0.5)
        after = program_.shoot("still-b.png")
        out = subprocess.run(["/usr/bin/compare", "-metric", "AE", before, after, "null:"],
                             capture_output=True).stderr.decode().split()
        return out and out[0] == "0"
    check(wait_until(still, 15), "the window still changes long after the 2 s run")
    program_.keys("shift+Tab")
    position = program_.copy_focused()
    program_.keys("shift+Tab", "Down", "Tab", "shift+Tab")
    return position, program_.copy_focused()


def session_lesson(extra=None, line=None, wrapper=(), display=None):
    """The keyboard lesson in a session that the row sets up, to 終了 and
    exit 0; stderr holds the one line given (a pattern), or nothing."""
    def run():
        program_ = Program(display or shared_display, extra() if callable(extra) else extra, wrapper=wrapper)
        try:
            program_.find_window()
            position, time_text = keyboard_lesson(program_)
            check((position, time_text) == ("40", "1.9"), "the fields read %r and %r after the run, expected "
                  "'40' and '1.9' (no ticks, or keys lost)" % (position, time_text))
            program_.keys("shift+Tab", "space")
            ending, lines = program_.wait(10)
        finally:
            program_.kill()
        return "the lesson, " + expect_ending(ending, lines, ("exit", 0), line)
    return run


def hung_socket(name):
    """A socket that takes every connection and never answers; returns its D-Bus address."""
    return e2e_support.silent_bus(os.path.join(work, name))


def stopped_accessibility_bus():
    """A session bus with the real accessibility bus launcher, whose bus
    daemon is stopped (SIGSTOP) once it runs; returns the session's variables."""
    bus = subprocess.Popen(["/usr/bin/dbus-daemon", "--session", "--nofork", "--print-address=1"],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    servers.append(bus)
    address = bus.stdout.readline().decode().strip()
    check(address, "the session bus gave no address")
    env = dict(session_environment(shared_display, {}), DBUS_SESSION_BUS_ADDRESS=address)
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher"], env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
    servers.append(launcher)
    ask = ["/usr/bin/dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
           "org.a11y.Bus.GetAddress"]
    check(wait_until(lambda: subprocess.run(ask, env=env, capture_output=True).returncode == 0, 10),
          "the accessibility bus launcher does not answer")

    def daemon():
        for entry in os.listdir("/proc"):
            try:
                with open("/proc/%s/stat" % entry) as f:
                    if int(f.read().rsplit(")", 1)[1].split()[1]) == launcher.pid:
                        return int(entry)
            except (OSError, ValueError, IndexError):
                pass
    child = wait_until(daemon, 10)
    check(child, "the accessibility bus launcher started no bus daemon")
    os.kill(child, signal.SIGSTOP)
    return {"DBUS_SESSION_BUS_ADDRESS": address}


def ball_in_view(size):
    """On a screen smaller than the window, the keyboard lesson (Tab to the
    start button scrolls the view) ends with the ball at the foot in view:
    the window shows a solid 8 x 8 block of the ball's red."""
    def run():
        server, display = start_xvfb(size)
        program_ = Program(display)
        try:
            program_.find_window()
            keyboard_lesson(program_)
            shot = program_.shoot("small-%s.png" % size)
            ppm = subprocess.run(["/usr/bin/convert", shot, "-depth", "8", "ppm:-"], capture_output=True).stdout
            width, height = map(int, ppm.split(b"\n")[1].split())
            pixels = ppm[ppm.index(b"255\n") + 4:]
            red = [[pixels[3 * (y * width + x):3 * (y * width + x) + 3] == b"\xff\x00\x00" for x in range(width)]
                   for y in range(height)]
            found = next(((x, y) for y in range(height - 8) for x in range(width - 8)
                          if red[y][x] and all(all(red[y + j][x:x + 8]) for j in range(8))), None)
            check(found, "no part of the window shows the ball after the run (the view hides the foot)")
            program_.keys("shift+Tab", "space")  # from the time field to 終了
            ending, lines = program_.wait(10)
        finally:
            program_.kill()
            stop_xvfb(server)
        return "ball at (%d, %d) of the %d x %d window; " % (found + (width, height)) + expect_ending(
            ending, lines, ("exit", 0))
    return run


def session_rows():
    rows_ = [row("lost display, %s" % label)(lost_display(False, "server ended", extra, args))
             for label, extra, args in PLATFORM_SPELLINGS]
    rows_ += [
        row("session bus never answers")(session_lesson(
            lambda: {"DBUS_SESSION_BUS_ADDRESS": hung_socket("session-bus")},
            r"^velmora: the session bus \(DBUS_SESSION_BUS_ADDRESS\) does not answer" + WITHOUT_ACCESSIBILITY)),
        row("accessibility bus never answers")(session_lesson(
            lambda: {"AT_SPI_BUS_ADDRESS": hung_socket("a11y-bus")},
            r"^velmora: the accessibility bus \(AT_SPI_BUS_ADDRESS\) does not answer" + WITHOUT_ACCESSIBILITY)),
        row("accessibility bus daemon stopped")(session_lesson(
            stopped_accessibility_bus,
            r"^velmora: the accessibility bus \(org\.a11y\.Bus names unix:path=\S+\) does not answer" +
            WITHOUT_ACCESSIBILITY)),
    ]
    if subprocess.run(["/bin/bash", WITHOUT_WAYLAND_PLUGIN, "/bin/true"], capture_output=True).returncode == 0:
        # Xwayland: a Wayland session with an X display, Qt without its
        # Wayland plugin: the lesson through X, and not a word about it.
        rows_.append(row("Wayland session, no Qt plugin")(session_lesson(
            {"XDG_SESSION_TYPE": "wayland", "WAYLAND_DISPLAY": "wayland-0"},
            wrapper=("/bin/bash", WITHOUT_WAYLAND_PLUGIN))))
    if not sanitized:
        rows_ += [row("screen %s: ball in view" % size)(ball_in_view(size)) for size in ("800x600", "640x480")]
    return rows_


def wayland_plugin():
    return any(os.path.exists(os.path.join("/usr/lib", arch, "qt6/plugins/platforms/libqwayland-generic.so"))
               for arch in os.listdir("/usr/lib"))


try:
    runtime = os.path.join(work, "runtime")
    os.mkdir(runtime, 0o700)
    shared_server, shared_display = start_xvfb()
    # C and the Japanese ones of older installations have a character set
    # other than UTF-8.
    locale_rows = [("C", "."), ("fr_FR.UTF-8", ","), ("de_DE.UTF-8", ","), ("ar_EG.UTF-8", "."),
                   ("fa_IR.UTF-8", "."), ("he_IL.UTF-8", "."), ("tr_TR.UTF-8", ","), ("ja_JP.EUC-JP", "."),
                   ("ja_JP.SJIS", ".")]
    if sanitized:
        locale_rows = [("C", "."), ("ar_EG.UTF-8", "."), ("ja_JP.EUC-JP", ".")]
    locales = make_locales([name for name, _ in locale_rows if name != "C"])

    rows = [
        row("lost display, idle")(lost_display(False, "server ended")),
        row("lost display, during a run")(lost_display(True, "server ended")),
        row("connection closed by the server")(lost_display(True, "killed")),
    ]
    rows += [row("signal %s" % sig.name)(ending_signal(sig))
             for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGQUIT)]
    def limit_rows(display=None, on=""):
        rows_ = [row("ulimit -v (the tightest)" + on)(address_space(display))] if not sanitized else []
        return rows_ + [
            row("ulimit -n 8" + on)(refused([(resource.RLIMIT_NOFILE, 8)],
                                            r"^velmora: too few file descriptors to start; the process may have only "
                                            r"8 open files \(ulimit -n\)", display)),
            row("ulimit -n (the tightest): the lesson" + on)(tight_descriptors(display)),
        ]
    rows += limit_rows()
    rows += session_rows()
    rows += [row("locale %s: the lesson" % name)(lesson(name, separator)) for name, separator in locale_rows]
    rows += [row("fonts: %s" % label)(lesson("C", ".", environment=font_set(label, files)))
             for label, files in FONT_ROWS]
    # The same rows natively on Wayland, where Qt's Wayland plugin and weston
    # are there (a sanitized run keeps to X).
    if not sanitized and os.path.exists("/usr/bin/weston") and wayland_plugin():
        weston = NestedWeston()
        rows += limit_rows(weston, ", Wayland")
        rows += [row("locale %s: the lesson, Wayland" % name)(lesson(name, separator, display=weston))
                 for name, separator in locale_rows]
    elif not sanitized:
        print("skip (the rows on Wayland): weston or Qt's Wayland plugin (qt6-wayland) is not installed")
    for go in rows:
        go()
finally:
    cleanup()

if failures:
    print("FAIL: %d of %d rows: %s" % (len(failures), len(rows), ", ".join(failures)))
    sys.exit(1)
print("ok: every row of the hostile table holds (%d rows)" % len(rows))
