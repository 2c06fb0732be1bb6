#!/usr/bin/python3
"""The installed page (velmora-web) from file:// in Debian's headless Chromium:
the window starts with the lesson's first state, its picture is drawn, and the
browser reports no error. The browser is driven as the source tree's page tests
drive it (tests/web/chromium.py)."""

import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'web'))
import chromium  # noqa: E402
from chromium import chromium_driver  # noqa: E402

# A testbed is often a container whose user cannot make the namespaces of
# Chromium's sandbox (autopkgtest's unshare one runs the test as a plain user
# inside a user namespace), and the browser then exits at its start. The page
# opened is the installed file and nothing else, so it runs unsandboxed.
chromium.FLAGS += ('--no-sandbox',)

# The installed page, or the one named (a local check of a build tree's page).
PAGE = 'file://' + os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else '/usr/share/velmora/web/velmora.html')
PLACING = 'ボールを置く地点を決めて、タイマーをセットしましょう。\u3000設定できたら「スタート」を押して下さい！'
WIDTH, HEIGHT = 841, 337


def wait_for(driver, script, timeout, what):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = driver.execute_script(script)
        if value:
            return value
        time.sleep(0.05)
    sys.exit('FAIL: timed out waiting for ' + what)


def main():
    with tempfile.TemporaryDirectory() as profile:
        driver = chromium_driver(profile, {'goog:loggingPrefs': {'browser': 'ALL'}})
        try:
            driver.get(PAGE)
            wait_for(driver, "var w = document.getElementById('velmora-window'); return w && !w.hidden;",
                     30, 'the window')
            failures = []
            title = driver.execute_script('return document.title;')
            if title != 'Velmora':
                failures.append('the title is %r' % title)
            message = driver.execute_script("var s = document.querySelector('[role=status]'); "
                                            "return s ? s.textContent : null;")
            if message != PLACING:
                failures.append('the message is %r, not the placing instruction' % message)
            # The picture: the slope, the marble and the scale's labels are drawn
            # in several colours on the canvas of the picture's size.
            width, height, seen = driver.execute_script(
                "var c = document.querySelector('canvas'); if (!c) return [0, 0, []];"
                "var d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data, seen = new Set();"
                "for (var i = 0; i < d.length; i += 4) seen.add((d[i] << 16) | (d[i+1] << 8) | d[i+2]);"
                "return [c.width, c.height, Array.from(seen)];")
            colours = len(seen)
            if (width, height) != (WIDTH, HEIGHT):
                failures.append('the canvas is %dx%d, not %dx%d' % (width, height, WIDTH, HEIGHT))
            for colour, what in ((0xFFFFFF, 'the background'), (0x00FFFF, 'the slope'), (0xFF0000, 'the marble'),
                                 (0x000000, 'the outline and the scale')):
                if colour not in seen:
                    failures.append('the picture has no %06x (%s): %d colours' % (colour, what, colours))
            errors = [e for e in driver.get_log('browser') if e.get('level') == 'SEVERE']
            if errors:
                failures.append('the browser reports errors: %s' % errors)
        finally:
            driver.quit()
    for failure in failures:
        print('FAIL: ' + failure)
    if failures:
        sys.exit(1)
    print('ok: %s starts with the placing instruction; its picture %dx%d in %d colours' % (PAGE, width, height, colours))


main()
