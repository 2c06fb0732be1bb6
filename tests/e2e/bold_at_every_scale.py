#!/usr/bin/python3
"""The bold texts stay bold on a scaled desktop: the red "実験スタート" and
the blue "メッセージ）" of the program under Xvfb at 1x and at the scales a
desktop sets (Xft.dpi 144, 192, 288, 384; QT_SCALE_FACTOR 1.5, 2, 4), each
compared with the 1x window scaled: the text's ink per 1x pixel and where
the ink lies.

    bold_at_every_scale.py PROGRAM

The ink of a text is the count of its pixels nearer its colour than the
background (each channel within 127 of the colour: an antialiased edge counts
once it is more ink than not), divided by the square of the scale. At 1x the
bold texts hold 1.6 to 1.7 times the ink of the same texts in regular weight:
the thickening is some 40 % of a bold text's ink. A scaled text must keep its
ink within 10 % of the 1x window's, so that a drawing that loses a quarter of
the thickening falls outside it, while the finer antialiased edges of a
larger glyph move the count by 7 % at most (measured: 0.93 to 1.04). The
ink's box, scaled back, must lie where the 1x window's lies, within 2 pixels
(the layout is the same).
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_support  # noqa: E402

program = os.path.realpath(sys.argv[1])
work = tempfile.mkdtemp(prefix="velmora-bold-")
servers = []
TOLERANCE = 0.10

# Client rectangles at 1x that hold one bold text each (the start button,
# the message title at the left of the message line), and the text's colour.
TEXTS = [
    ("実験スタート", (552, 512, 297, 49), (255, 0, 0)),
    ("メッセージ）", (17, 569, 80, 31), (0, 0, 255)),
]
SCALES = [
    ("Xft.dpi 144", 1.5, {"dpi": 144}),
    ("Xft.dpi 192", 2, {"dpi": 192}),
    ("Xft.dpi 288", 3, {"dpi": 288}),
    ("Xft.dpi 384", 4, {"dpi": 384}),
    ("QT_SCALE_FACTOR=1.5", 1.5, {"QT_SCALE_FACTOR": "1.5"}),
    ("QT_SCALE_FACTOR=2", 2, {"QT_SCALE_FACTOR": "2"}),
    ("QT_SCALE_FACTOR=4", 4, {"QT_SCALE_FACTOR": "4"}),
]

for tool in ("/usr/bin/Xvfb", "/usr/bin/xdotool", "/usr/bin/xprop", "/usr/bin/import", "/usr/bin/convert"):
    if not os.path.exists(tool):
        print("FAIL: %s is not installed" % tool)
        sys.exit(1)


def start_xvfb():
    server, display = e2e_support.start_xvfb(os.path.join(work, "xvfb.log"), "3600x2700")
    servers.append(server)
    if not display:
        print("FAIL: Xvfb gave no display number")
        sys.exit(1)
    return server, display


def shoot(label, settings):
    """The program's window on a fresh display with the settings, as raw RGB."""
    server, display = start_xvfb()
    env = {k: v for k, v in os.environ.items()
           if k not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                        "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI", "DBUS_SESSION_BUS_ADDRESS")}
    runtime = os.path.join(work, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env.update(DISPLAY=display, XDG_RUNTIME_DIR=runtime, LANG="C.UTF-8")
    if "dpi" in settings:
        # What xrdb would leave: the root window's resources, which Qt reads.
        subprocess.run(["/usr/bin/xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
                        "Xft.dpi:\t%d\n" % settings["dpi"]], env=env, check=True)
    env.update({k: v for k, v in settings.items() if k != "dpi"})
    err = open(os.path.join(work, "program.err"), "wb")
    process = subprocess.Popen([program], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=err)
    try:
        window = None
        deadline = time.monotonic() + 30
        while not window and time.monotonic() < deadline and process.poll() is None:
            out = subprocess.run(["/usr/bin/xdotool", "search", "--onlyvisible", "--name", "^Velmora$"], env=env,
                                 capture_output=True).stdout.split()
            window = out[0].decode() if out else None
            time.sleep(0.2)
        if not window:
            raise SystemExit("FAIL %s: no window (%s)" % (label, open(err.name, errors="replace").read().strip()))
        # The window draws its texts once it is shown; two equal shots in a
        # row say that it has.
        path = os.path.join(work, "shot.png")
        previous = None
        for _ in range(50):
            time.sleep(0.3)
            subprocess.run(["/usr/bin/import", "-window", window, path], env=env, check=True)
            pixels = subprocess.run(["/usr/bin/convert", path, "-depth", "8", "rgb:-"], capture_output=True).stdout
            if pixels == previous:
                break
            previous = pixels
        size = subprocess.run(["/usr/bin/identify", "-format", "%w %h", path], capture_output=True).stdout.split()
        shutil.copy(path, os.path.join(work, label.replace(" ", "_").replace("=", "") + ".png"))
        return int(size[0]), int(size[1]), pixels
    finally:
        process.kill()
        process.wait()
        server.terminate()
        server.wait()


def ink(shot, rect, colour, scale):
    """The text's ink per 1x pixel, and its box in 1x coordinates."""
    width, _, pixels = shot
    left, top, w, h = (round(v * scale) for v in rect)
    count, xs, ys = 0, [], []
    for y in range(top, top + h):
        row = pixels[3 * (y * width + left):3 * (y * width + left + w)]
        for x in range(w):
            if all(abs(row[3 * x + c] - colour[c]) < 128 for c in range(3)):
                count += 1
                xs.append(left + x)
                ys.append(y)
    if not count:
        return 0, None
    box = (min(xs) / scale, min(ys) / scale, (max(xs) + 1) / scale, (max(ys) + 1) / scale)
    return count / scale / scale, box


failures = []
try:
    reference = shoot("1x", {})
    base = {text: ink(reference, rect, colour, 1) for text, rect, colour in TEXTS}
    for text, (amount, box) in base.items():
        if amount < 50:
            print("FAIL 1x: %s has %d pixels of ink" % (text, amount))
            sys.exit(1)
        print("ok   %-20s %s: %d px of ink" % ("1x", text, amount))
    for label, scale, settings in SCALES:
        shot = shoot(label, settings)
        if (shot[0], shot[1]) != (round(reference[0] * scale), round(reference[1] * scale)):
            failures.append(label)
            print("FAIL %-20s the window is %dx%d, not the 1x window's %dx%d scaled by %g" % (
                label, shot[0], shot[1], reference[0], reference[1], scale))
            continue
        for text, rect, colour in TEXTS:
            amount, box = ink(shot, rect, colour, scale)
            ratio = amount / base[text][0]
            off = max(abs(a - b) for a, b in zip(box, base[text][1])) if box else float("inf")
            good = abs(ratio - 1) <= TOLERANCE and off <= 2
            if not good:
                failures.append(label)
            print("%s %-20s %s: %.0f px of ink per 1x pixel, %.2f of 1x; its box %.1f px from 1x's" % (
                "ok  " if good else "FAIL", label, text, amount, ratio, off))
finally:
    for server in servers:
        if server.poll() is None:
            server.kill()
            server.wait()
    if failures and os.environ.get("E2E_KEEP"):
        print("shots kept in %s" % work)
    else:
        shutil.rmtree(work, ignore_errors=True)

if failures:
    print("FAIL: bold loses its weight at %s" % ", ".join(sorted(set(failures))))
    sys.exit(1)
print("ok: the bold texts keep their weight at every scale (%d scales)" % len(SCALES))
