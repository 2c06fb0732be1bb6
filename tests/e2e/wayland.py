#!/usr/bin/python3
"""The program on Wayland, natively (Qt's Wayland plugin, no X display for
the program), under Debian's weston:

- nested in a private Xvfb (weston's X11 backend, kiosk shell: the window at
  the output's top left), where xdotool's keys reach weston's seat: the
  keyboard lesson with the ball at the foot, the window after it the same as
  the X window's after the same lesson, pixel for pixel, 終了 with exit 0;
  and the compositor ending during a run.
- on weston's headless backend (what a server or a CI machine has): the
  window shown in weston's own screenshot, the compositor ending while the
  window is idle, each ending signal, a session bus that never answers.

Every row checks the ending and stderr: nothing but the one line that a
row expects (no stray line of Qt's).

    wayland.py PROGRAM
"""

import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_support  # noqa: E402
from e2e_support import RowFailed, check, wait_until  # noqa: E402

program = os.path.realpath(sys.argv[1])
work = tempfile.mkdtemp(prefix="velmora-wayland-")
started = []
failures = []

for tool in ("/usr/bin/weston", "/usr/bin/weston-screenshooter", "/usr/bin/Xvfb", "/usr/bin/xdotool",
             "/usr/bin/xwininfo", "/usr/bin/import", "/usr/bin/convert", "/usr/bin/compare"):
    if not os.path.exists(tool):
        print("FAIL: %s is not installed" % tool)
        sys.exit(1)
# Qt's Wayland platform plugin: libqwayland-generic.so up to Qt 6.9 (in
# qt6-wayland), libqwayland.so from 6.10 on (in libqt6waylandclient6).
if not glob.glob("/usr/lib/*/qt6/plugins/platforms/libqwayland*.so"):
    print("FAIL: Qt's Wayland platform plugin is not installed (qt6-wayland)")
    sys.exit(1)




def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


# ---- the servers ---------------------------------------------------------------

runtime = os.path.join(work, "runtime")
os.mkdir(runtime, 0o700)
base_env = {k: v for k, v in os.environ.items()
            if k not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS",
                         "AT_SPI_BUS_ADDRESS", "XDG_SESSION_TYPE", "LANGUAGE") and not k.startswith("LC_")}
base_env.update(XDG_RUNTIME_DIR=runtime, LANG="C.UTF-8", LC_ALL="C.UTF-8")


def start_xvfb(size):
    server, display = e2e_support.start_xvfb(os.path.join(work, "xvfb.log"), size)
    started.append(server)
    check(display, "Xvfb gave no display number")
    return server, display


weston_count = [0]


def start_weston(*backend):
    """A weston of its own with a socket of its own; returns (process, socket name)."""
    weston_count[0] += 1
    name = "velmora-wayland-%d" % weston_count[0]
    env = dict(base_env, **({"DISPLAY": backend[1]} if backend[0] == "x11" else {}))
    # Its clients repeat a held key themselves after the compositor's delay:
    # on a loaded machine a key's release may come later than that, so the
    # delay is longer than any test waits for a release.
    config = os.path.join(work, "weston.ini")
    with open(config, "w") as f:
        f.write("[keyboard]\nrepeat-delay=30000\nrepeat-rate=1\n")
    arguments = ["/usr/bin/weston", "--config=" + config, "--socket=" + name, "--idle-time=0", "--use-pixman"]
    if backend[0] == "x11":
        arguments += ["--backend=x11-backend.so", "--shell=kiosk-shell.so", "--width=1000", "--height=700"]
    else:  # headless: its screenshots are allowed with --debug
        arguments += ["--backend=headless-backend.so", "--width=1280", "--height=800", "--debug"]
    log = open(os.path.join(work, name + ".log"), "wb")
    server = subprocess.Popen(arguments, env=env, stdout=log, stderr=log)
    started.append(server)
    check(wait_until(lambda: os.path.exists(os.path.join(runtime, name)) or server.poll() is not None, 15) and
          server.poll() is None, "weston did not start: %s" % open(log.name, errors="replace").read()[-500:])
    time.sleep(0.5)
    return server, name


class Program:
    def __init__(self, extra, name="program"):
        self.err_path = os.path.join(work, name + ".err")
        with open(self.err_path, "wb") as err:
            self.process = subprocess.Popen([program], env=dict(base_env, **extra), cwd=work, stdin=subprocess.DEVNULL,
                                            stdout=subprocess.DEVNULL, stderr=err,
                                            preexec_fn=lambda: __import__("resource").setrlimit(
                                                __import__("resource").RLIMIT_CORE, (0, 0)))
        started.append(self.process)

    def alive(self):
        check(self.process.poll() is None, "the program ended (%s); stderr: %s" % (self.ending(), self.lines()))
        return True

    def lines(self):
        return [l for l in open(self.err_path, errors="replace").read().splitlines() if l.strip()]

    def ending(self):
        code = self.process.poll()
        return None if code is None else (("signal", signal.Signals(-code).name) if code < 0 else ("exit", code))

    def wait(self, seconds):
        try:
            self.process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise RowFailed("the program did not end within %d s" % seconds)
        return self.ending(), self.lines()


def expect_ending(ending, lines, want, pattern=None):
    check(ending == want, "ended with %s, expected %s; stderr: %s" % (ending, want, lines))
    if pattern is None:
        check(not lines, "stderr has %d lines, expected none: %s" % (len(lines), lines))
        return "%s %s, stderr empty" % ending
    check(len(lines) == 1 and re.search(pattern, lines[0]), "stderr is not the one line /%s/: %s" % (pattern, lines))
    return "%s %s: %s" % (ending + (lines[0],))


# ---- pictures ----------------------------------------------------------------------

def pixels(png):
    """(width, height, RGB bytes) of a PNG."""
    ppm = subprocess.run(["/usr/bin/convert", png, "-depth", "8", "ppm:-"], capture_output=True).stdout
    header = ppm.split(b"\n", 3)
    if len(header) < 4:
        return 0, 0, b""
    width, height = map(int, header[1].split())
    return width, height, header[3]


def pixel(shot, x, y):
    width, height, data = shot
    if not (0 <= x < width and 0 <= y < height):
        return None
    return "#%02X%02X%02X" % tuple(data[3 * (y * width + x):3 * (y * width + x) + 3])


def window_origin(shot):
    """Where the window's client area starts in a screenshot: the task panel's
    money green begins inside its one-pixel bevel at client (9, 9)."""
    width, height, data = shot
    at = 0
    while True:
        at = data.find(b"\xc0\xdc\xc0", at)
        if at < 0 or at % 3 == 0:
            break
        at += 1
    check(at >= 0, "no window in the screenshot (no task panel)")
    return (at // 3) % width - 9, (at // 3) // width - 9


def headless_shot(name):
    """weston's own screenshot of its whole output, as pixels."""
    shots = os.path.join(work, "shots")
    os.makedirs(shots, exist_ok=True)
    for old in os.listdir(shots):
        os.remove(os.path.join(shots, old))
    done = subprocess.run(["/usr/bin/weston-screenshooter"], env=dict(base_env, WAYLAND_DISPLAY=name), cwd=shots,
                          capture_output=True, timeout=30)
    files = os.listdir(shots)
    check(done.returncode == 0 and files, "weston-screenshooter failed: %s" % done.stderr.decode(errors="replace"))
    return pixels(os.path.join(shots, files[0]))


# ---- the keyboard lesson ----------------------------------------------------------------

def keys(display, *names):
    subprocess.run(["/usr/bin/xdotool", "key", "--delay", "30", *names], env=dict(base_env, DISPLAY=display),
                   timeout=60)


def x_window(display, pattern):
    tree = subprocess.run(["/usr/bin/xwininfo", "-root", "-tree"], env=dict(base_env, DISPLAY=display),
                          capture_output=True).stdout.decode(errors="replace")
    found = re.search(r"^\s+(0x[0-9a-f]+) \"%s" % pattern, tree, re.M)
    return found.group(1) if found else None


def lesson_until_foot(display, window, pointer):
    """Right x40, Tab Tab, Up x19, Tab Tab, Space; returns the screenshot (as
    a file and as pixels) once the ball lies at the foot."""
    subprocess.run(["/usr/bin/xdotool", "windowfocus", window], env=dict(base_env, DISPLAY=display))
    # The pointer away from the layout (weston draws it into its output).
    subprocess.run(["/usr/bin/xdotool", "mousemove", "--sync", *map(str, pointer)], env=dict(base_env, DISPLAY=display))
    time.sleep(0.5)
    keys(display, *["Right"] * 40, "Tab", "Tab", *["Up"] * 19, "Tab", "Tab", "space")
    path = os.path.join(work, "lesson-%s.png" % display.strip(":"))

    def at_foot():
        subprocess.run(["/usr/bin/import", "-window", window, path], env=dict(base_env, DISPLAY=display))
        shot = pixels(path)
        # The ball a hair below the foot: on its box's middle row, x = 29 is
        # the outline, 30 the red inside (picture at client (12, 108); the
        # shot is of the client area).
        return (pixel(shot, 42, 400), pixel(shot, 41, 400)) == ("#FF0000", "#000000") and shot
    check(wait_until(at_foot, 20), "the run from 40 cm did not end with the ball at the foot")
    time.sleep(0.6)
    subprocess.run(["/usr/bin/import", "-window", window, path], env=dict(base_env, DISPLAY=display))
    return path


def lesson_on_wayland():
    xvfb, display = start_xvfb("1100x760")
    weston, name = start_weston("x11", display)
    reference_server, reference_display = start_xvfb("1280x800")
    try:
        window = wait_until(lambda: x_window(display, "Weston Compositor"), 10)
        check(window, "weston's window is not on the X display")
        native = Program({"WAYLAND_DISPLAY": name}, "native")
        wait_until(lambda: native.alive() and subprocess.run(
            ["/usr/bin/import", "-window", window, os.path.join(work, "up.png")],
            env=dict(base_env, DISPLAY=display)).returncode == 0 and
            b"\xc0\xdc\xc0" in pixels(os.path.join(work, "up.png"))[2], 20)
        wayland_shot = lesson_until_foot(display, window, (980, 680))

        # The same lesson on X, for the reference window.
        on_x = Program({"DISPLAY": reference_display}, "on-x")
        x_id = wait_until(lambda: on_x.alive() and (subprocess.run(
            ["/usr/bin/xdotool", "search", "--onlyvisible", "--name", "^Velmora$"],
            env=dict(base_env, DISPLAY=reference_display), capture_output=True).stdout.decode().split() or [None])[0], 20)
        check(x_id, "no window on X for the reference")
        x_shot = lesson_until_foot(reference_display, x_id, (1270, 790))
        keys(reference_display, "shift+Tab", "shift+Tab", "shift+Tab", "space")
        try:
            on_x.wait(20)
        except RowFailed as failure:
            raise RowFailed("on X, for the reference: %s" % failure)
        crop = lambda path, out: subprocess.run(["/usr/bin/convert", path, "-crop", "858x601+0+0", "+repage", out])
        crop(wayland_shot, os.path.join(work, "w.png"))
        crop(x_shot, os.path.join(work, "x.png"))
        out = subprocess.run(["/usr/bin/compare", "-metric", "AE", os.path.join(work, "x.png"),
                              os.path.join(work, "w.png"), "null:"], capture_output=True).stderr.decode().split()
        differing = out[0] if out else "?"
        if differing != "0":
            kept = os.environ.get("E2E_FAILURE_SHOT", os.path.join(os.getcwd(), "wayland-failure"))
            subprocess.run(["/usr/bin/convert", os.path.join(work, "x.png"), os.path.join(work, "w.png"), "+append",
                            kept + ".png"])
            raise RowFailed("the window after the lesson differs from the X window's in %s pixels (X | Wayland: %s.png)"
                            % (differing, kept))
        # A click on 終了 (client (800, 584); the window lies at the output's
        # top left, where weston's X window starts).
        subprocess.run(["/usr/bin/xdotool", "mousemove", "--sync", "800", "584", "click", "1"],
                       env=dict(base_env, DISPLAY=display))
        if not wait_until(lambda: native.process.poll() is not None, 20):
            kept = os.environ.get("E2E_FAILURE_SHOT", os.path.join(os.getcwd(), "wayland-failure"))
            subprocess.run(["/usr/bin/import", "-window", window, kept + ".png"], env=dict(base_env, DISPLAY=display))
            raise RowFailed("the program did not end after 終了 (the window: %s.png)" % kept)
        ending, lines = native.wait(5)
        return "the same window as on X after the lesson; " + expect_ending(ending, lines, ("exit", 0))
    finally:
        stop(weston)
        stop(xvfb)
        stop(reference_server)


def compositor_lost_during_run():
    xvfb, display = start_xvfb("1100x760")
    weston, name = start_weston("x11", display)
    try:
        window = wait_until(lambda: x_window(display, "Weston Compositor"), 10)
        native = Program({"WAYLAND_DISPLAY": name}, "lost-run")
        time.sleep(2)
        native.alive()
        subprocess.run(["/usr/bin/xdotool", "windowfocus", window], env=dict(base_env, DISPLAY=display))
        keys(display, "Tab", "Tab", *["Up"] * 29, "Tab", "Tab", "space")  # a 3 s run
        time.sleep(0.5)
        native.alive()
        stop(weston)
        ending, lines = native.wait(10)
        return expect_ending(ending, lines, ("exit", 3),
                             r'^velmora: the connection to the Wayland display "%s" was lost \(the compositor ended '
                             r'or closed the connection\); the program has ended$' % re.escape(name))
    finally:
        stop(weston)
        stop(xvfb)


# ---- the headless compositor -----------------------------------------------------------

def headless(extra, then, line=None):
    def run():
        weston, name = start_weston("headless")
        program_ = Program(dict({"WAYLAND_DISPLAY": name}, **(extra() if callable(extra) else extra)), "headless")
        try:
            shot = wait_until(lambda: program_.alive() and (lambda s: b"\xc0\xdc\xc0" in s[2] and s)(
                headless_shot(name)), 20)
            check(shot, "the window does not show in weston's screenshot")
            ox, oy = window_origin(shot)
            # The first picture: the ball at 0 cm, red inside its box (36..39, 292).
            check(pixel(shot, ox + 12 + 37, oy + 108 + 292) == "#FF0000", "the first picture is not drawn")
            if then == "compositor ends":
                stop(weston)
                ending, lines = program_.wait(10)
                return expect_ending(ending, lines, ("exit", 3),
                                     r'^velmora: the connection to the Wayland display "%s" was lost' % re.escape(name))
            program_.process.send_signal(then)
            ending, lines = program_.wait(10)
            if line:
                check(len(lines) == 1 and re.search(line, lines[0]), "stderr is not the one line /%s/: %s" %
                      (line, lines))
                return "window shown; %s: %s" % (ending[1], lines[0])
            return "window shown; " + expect_ending(ending, lines, ("signal", then.name))
        finally:
            program_.process.kill() if program_.process.poll() is None else None
            stop(weston)
    return run


def hung_session_bus():
    return {"DBUS_SESSION_BUS_ADDRESS": e2e_support.silent_bus(os.path.join(work, "hung-bus"))}


def row(label, run):
    try:
        print("ok   %-40s %s" % (label, run()), flush=True)
    except RowFailed as failure:
        print("FAIL %-40s %s" % (label, failure), flush=True)
        failures.append(label)


rows = [
    ("nested weston: the lesson", lesson_on_wayland),
    ("nested weston: compositor ends in a run", compositor_lost_during_run),
    ("headless weston: compositor ends, idle", headless({}, "compositor ends")),
] + [("headless weston: signal %s" % sig.name, headless({}, sig))
     for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGQUIT)] + [
    ("headless weston: session bus never answers", headless(
        hung_session_bus, signal.SIGTERM,
        r"^velmora: the session bus \(DBUS_SESSION_BUS_ADDRESS\) does not answer; the program runs without "
        r"accessibility")),
]
try:
    for label, run in rows:
        row(label, run)
finally:
    for process in started:
        if process.poll() is None:
            process.kill()
            process.wait()
    shutil.rmtree(work, ignore_errors=True)

if failures:
    print("FAIL: %d of %d rows: %s" % (len(failures), len(rows), ", ".join(failures)))
    sys.exit(1)
print("ok: the program holds on Wayland (%d rows)" % len(rows))
