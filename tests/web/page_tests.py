#!/usr/bin/python3
"""The page in one engine (Chromium, Firefox ESR or WebKitGTK), driven
through browsers.py.

    page_tests.py TEST [--engine chromium|firefox|webkit] [--fonts SET]
                       --page velmora.html --test-page velmora-test.html
                       --reference scene_reference --work DIR

Each TEST opens the built file from file:// in a fresh browser profile and
drives it as a pupil would: keys, clicks, a touch drag, a long press, each
as the engine's driver sends it (browsers.py says where an engine needs
another way for a finger). The picture is read back from the page's canvas
and compared pixel for pixel, whole, with the native picture that
scene_reference draws with the same render/ code.
"""

import argparse
import base64
import json
import os
import struct
import urllib.request
import zlib
import subprocess
import sys
import time

from selenium.common.exceptions import WebDriverException
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browsers import ENGINES, FONT_SETS, font_config, open_browser, serve  # noqa: E402

PLACING = 'ボールを置く地点を決めて、タイマーをセットしましょう。\u3000設定できたら「スタート」を押して下さい！'
READY = '位置についてぇー、よ～い'
GO = '位置についてぇー、よ～い・・・どん！！！'
FINISHED = '実験終了しました。結果はどうでしたか？  ※記録用紙に記入しておきましょう。'
MENU_ITEM = 'メモリを常に表示する'
WIDTH, HEIGHT = 841, 337


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(predicate, timeout, what):
    end = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure('timed out waiting for ' + what)
        time.sleep(0.02)


PICTURE_SCRIPT = ("var c = document.querySelector('canvas');"
                  "var d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
                  "var s = ''; for (var i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i+1], d[i+2]);"
                  "return [c.width, c.height, btoa(s)];")


def read_picture(js):
    """The canvas's RGB pixels, row by row. WebKitWebDriver now and then
    fails to parse the long result on a loaded machine ('Could not parse
    script result'); reading the pixels again is harmless, so a read that
    fails so is tried twice more."""
    for attempt in range(3):
        try:
            data = js(PICTURE_SCRIPT)
            break
        except WebDriverException as error:
            if 'Could not parse script result' not in str(error) or attempt == 2:
                raise
    check(data[0] == WIDTH and data[1] == HEIGHT, 'the canvas is %dx%d, not %dx%d' % (data[0], data[1], WIDTH, HEIGHT))
    return base64.b64decode(data[2])


def open_page(browser, url):
    """Opens the page and waits until a pupil could use it: the window shown
    and placed, the message line in view of assistive technology."""
    browser.get(url)

    def shown():
        try:
            return browser.js("var w = document.getElementById('velmora-window');"
                              "return (w && !w.hidden) || !!document.querySelector('dialog[open]');")
        except WebDriverException as e:
            # WebKitWebDriver (2.54) now and then fails a script while
            # the page still loads; the next look succeeds.
            if 'could not parse script result' in str(e).lower():
                return False
            raise
    wait_for(shown, 20, 'the window')
    # The message line is hidden from assistive technology for a moment
    # after the window shows, until its opening text is told.
    wait_for(lambda: browser.js("return !document.querySelector('[role=status][aria-hidden]');"), 20,
             'the message line in view of assistive technology')
    # The window shows, then its first frame places it and gives the
    # first focus; a pupil never sees it before that frame, but a script
    # (WebKitWebDriver's, at times) can run in between.
    browser.js("return new Promise(function (done) { requestAnimationFrame(function () {"
               " requestAnimationFrame(function () { done(true); }); }); });")
    browser.collect_errors()


class Page:
    """One browser with the page open."""

    def __init__(self, args, browser, url):
        self.b = browser
        self.args = args
        self.open(url)

    @property
    def engine(self):
        return self.b.name

    def open(self, url):
        self.url = url
        open_page(self.b, url)

    def close(self):
        self.b.close()

    def js(self, script, *arguments):
        return self.b.js(script, *arguments)

    def element(self, selector):
        return self.js('return document.querySelector(arguments[0]);', selector)

    def centre(self, element):
        return self.js("var r = arguments[0].getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2];",
                       element)

    # The controls, found as a pupil finds them: by their names and roles.
    def slider(self):
        return self.element('input[type=range]')

    def field(self, caption):
        return self.js("return Array.from(document.querySelectorAll('input[type=text], [role=spinbutton]'))"
                       ".find(e => e.getAttribute('aria-label') === arguments[0]) || null;", caption)

    def position_field(self):
        return self.field('ボールを置く地点')

    def time_field(self):
        return self.field('タイマーのセット')

    def button(self, caption):
        return self.js("return Array.from(document.querySelectorAll('button')).find(b => b.textContent === arguments[0] "
                       "|| b.getAttribute('aria-label') === arguments[0]) || null;", caption)

    def message(self):
        return self.js("var s = document.querySelector('[role=status]'); return s ? s.textContent : null;")

    def value(self, element):
        # The text it shows (the time field is a spin button, not an input).
        return self.js("var f = arguments[0]; return f.tagName === 'INPUT' ? f.value : f.textContent;", element)

    def keys(self, *keys):
        self.b.keys(*keys)

    def click(self, element, dx=0, button=0):
        """A click at the element's centre (dx pixels right of it)."""
        x, y = self.centre(element)
        self.b.click(x + dx, y, button=button)

    def context_click(self, element):
        self.click(element, button=2)

    def press_up(self, times):
        up = self.button('増やす')
        for _ in range(times):
            self.click(up)

    def place(self, mark):
        """The slider to the mark, from the keyboard (it has the focus first)."""
        self.js("arguments[0].focus();", self.slider())
        self.keys(Keys.HOME)
        self.keys(*([Keys.ARROW_RIGHT] * mark))
        wait_for(lambda: self.value(self.position_field()) == str(mark), 5, 'the mark %d' % mark)

    def set_time(self, tenths):
        self.press_up(tenths - 1)
        expected = ('%d' % (tenths // 10)) if tenths % 10 == 0 else '%d.%d' % (tenths // 10, tenths % 10)
        wait_for(lambda: self.value(self.time_field()) == expected, 5, 'the time %s' % expected)
        return expected

    def record_time_field(self):
        """Every text that the time field shows from now on, in order."""
        self.js("var f = arguments[0]; window.__seen = [f.textContent];"
                "window.__recorder = setInterval(function () {"
                "  if (f.textContent !== window.__seen[window.__seen.length - 1]) window.__seen.push(f.textContent); }, 2);",
                self.time_field())

    def seen(self):
        return self.js('return window.__seen;')

    def run(self, seconds_text):
        self.click(self.button('実験スタート'))
        self.wait_end(seconds_text)

    def wait_end(self, seconds_text):
        wait_for(lambda: self.message() == FINISHED, float(seconds_text) + 10, 'the end of the run')
        wait_for(lambda: self.value(self.time_field()) == seconds_text, 2,
                 'the set time %s back, not %s' % (seconds_text, self.value(self.time_field())))

    def picture(self):
        return read_picture(self.js)

    def console_errors(self):
        return self.b.errors()


class Reference:
    """The native pictures, drawn once per test."""

    def __init__(self, args, states):
        subprocess.run([args.reference, args.work] + ['%s:%s:%d' % s for s in states], check=True,
                       capture_output=True, text=True)
        self.dir = args.work

    def compare(self, name, page):
        """The whole picture, its scale's labels too: the page draws them
        with the masks that the desktop's glyph source made."""
        with open(os.path.join(self.dir, name + '.rgb'), 'rb') as f:
            native = f.read()
        shown = page.picture()
        wrong = [(i // 3 % WIDTH, i // 3 // WIDTH) for i in range(0, len(native), 3) if native[i:i + 3] != shown[i:i + 3]]
        if wrong:
            with open(os.path.join(self.dir, name + '.page.rgb'), 'wb') as f:
                f.write(shown)
            raise Failure('%s: %d pixels differ from the native picture, first %s' % (name, len(wrong), wrong[:8]))


# ---- the tests ---------------------------------------------------------------

def test_lesson(args, page):
    """The whole task: the mark 40, the time 2, the run, its end."""
    reference = Reference(args, [('start', '0', 1), ('end40', '40/20', 0)])
    check(page.js('return document.title;') == 'Velmora', 'the page title')
    check(page.message() == PLACING, 'the placing instruction: %r' % page.message())
    check(page.value(page.position_field()) == '0' and page.value(page.time_field()) == '0.1', 'the fields at the start')
    reference.compare('start', page)
    check(page.js('return document.activeElement;') == page.slider(), 'the slider has the focus at the start')
    page.keys(*([Keys.ARROW_RIGHT] * 40))
    wait_for(lambda: page.value(page.position_field()) == '40', 5, 'the mark 40')
    page.press_up(19)
    wait_for(lambda: page.value(page.time_field()) == '2', 5, 'the time 2')
    page.record_time_field()
    page.click(page.button('実験スタート'))
    wait_for(lambda: page.message() == GO, 2, 'the start message')
    page.wait_end('2')
    countdown = ['2', '1.9', '1.8', '1.7', '1.6', '1.5', '1.4', '1.3', '1.2', '1.1', '1', '0.9', '0.8', '0.7',
                 '0.6', '0.5', '0.4', '0.3', '0.2', '0.1', '2']
    check(page.seen() == countdown, 'the time field during the run: %s' % page.seen())
    reference.compare('end40', page)


def test_pictures(args, page):
    """The picture of each state, pixel for pixel against the native one."""
    states = [('ball0', '0', 1), ('ball40', '40', 1), ('ball200', '200', 1),
              ('end40', '40/20', 0), ('end160', '160/40', 0), ('end0', '0/10', 0)]
    reference = Reference(args, states)
    for name, mark in (('ball0', 0), ('ball40', 40), ('ball200', 200)):
        page.place(mark)
        reference.compare(name, page)
    for name, mark, tenths in (('end40', 40, 20), ('end160', 160, 40), ('end0', 0, 10)):
        page.open(page.url)
        page.place(mark)
        page.run(page.set_time(tenths))
        reference.compare(name, page)


def test_slider(args, page):
    """The slider's steps: keys, a click beside the thumb, a touch drag, and
    drags past either end."""
    mark = lambda: page.value(page.position_field())
    for keys, expected in (([Keys.END], '200'), ([Keys.HOME], '0'), ([Keys.ARROW_LEFT], '0'),
                           ([Keys.PAGE_UP, Keys.PAGE_UP], '4'), ([Keys.ARROW_RIGHT], '5'), ([Keys.PAGE_DOWN], '3')):
        page.keys(*keys)
        check(mark() == expected, '%s: the mark is %s, not %s' % (keys, mark(), expected))
    # The thumb's centre is 12 pixels in from the slider's left edge at 0 and
    # moves 4 pixels a step; a click beside it pages by 2 towards the click.
    left, top = page.js("var r = document.querySelector('.trackbar').getBoundingClientRect(); return [r.left, r.top];")
    thumb = lambda v: (left + 12 + 4 * v, top + 20)
    page.keys(Keys.HOME)
    page.click(page.slider(), dx=300)
    check(mark() == '2', 'a click right of the thumb: %s' % mark())
    page.b.touch_drag([thumb(v) for v in (2, 10, 20, 30, 40)])
    wait_for(lambda: mark() == '40', 2, 'a touch drag from 2 to 40, not %s' % mark())
    # Past either end, as far as the viewport goes (the drivers keep a
    # pointer inside it).
    width = page.js('return document.documentElement.clientWidth;')
    for beyond, expected in ((900, '200'), (-900, '0')):
        start = thumb(int(mark()))
        page.b.touch_drag([start, (min(max(start[0] + beyond, 0), width - 1), start[1])])
        wait_for(lambda: mark() == expected, 2, 'a drag past the end: %s, not %s' % (mark(), expected))


def menu_items(page):
    return page.js("return Array.from(document.querySelectorAll('[role=menu] [role=menuitemcheckbox]'))"
                   ".map(i => [i.textContent, i.getAttribute('aria-checked')]);")


def test_context_menu(args, page):
    """The one item keeps the scale shown through a run; a long press opens it."""
    reference = Reference(args, [('end40scale', '40/20', 1), ('end40', '40/20', 0)])
    canvas = page.element('canvas')
    page.context_click(canvas)
    check(menu_items(page) == [[MENU_ITEM, 'false']], 'the menu on the picture: %s' % menu_items(page))
    page.click(page.element('[role=menuitemcheckbox]'))
    check(menu_items(page) == [], 'the menu closes when its item is chosen')
    # A right click on a label, a panel and the slider opens the same menu.
    for target in ("document.querySelector('.label')", "document.querySelector('.panel')",
                   "document.querySelector('input[type=range]')"):
        element = page.js('return ' + target + ';')
        page.context_click(element)
        check(menu_items(page) == [[MENU_ITEM, 'true']], 'the menu on %s shows the check mark' % target)
        page.keys(Keys.ESCAPE)
        check(menu_items(page) == [], 'Escape closes the menu')
    # Each field keeps the browser's own edit menu, the time field too.
    for field in (page.position_field(), page.time_field()):
        prevented = page.js("var e = new MouseEvent('contextmenu', {bubbles: true, cancelable: true, button: 2});"
                            "(arguments[0].firstElementChild || arguments[0]).dispatchEvent(e);"
                            "return e.defaultPrevented;", field)
        check(not prevented and menu_items(page) == [], 'an edit field shows its own menu')
    page.place(40)
    page.run(page.set_time(20))
    reference.compare('end40scale', page)
    # A long press on a touch screen.
    rect = page.js("var r = arguments[0].getBoundingClientRect(); return [r.left + 100, r.top + 50];", canvas)
    page.b.long_press(rect[0], rect[1], 900)
    wait_for(lambda: menu_items(page) == [[MENU_ITEM, 'true']], 2, 'the menu after a long press')
    page.click(page.element('[role=menuitemcheckbox]'))
    page.click(page.button('実験スタート'))  # the same run again, now without the scale
    wait_for(lambda: page.message() == FINISHED, 12, 'the end of the second run')
    reference.compare('end40', page)


def describe(element_page, element):
    return element_page.js("var e = arguments[0]; return e.id + ' ' + (e.getAttribute('aria-label') || e.textContent);",
                           element)


def test_tab_order(args, page):
    """Tab and Shift+Tab cycle through the five controls in their order."""
    order = [page.slider(), page.button('終了'), page.time_field(), page.position_field(), page.button('実験スタート')]
    names = [describe(page, e) for e in order]
    active = lambda: page.js('return document.activeElement;')
    check(active() == order[0], 'the slider has the focus at the start')
    for step in range(1, 11):
        page.keys(Keys.TAB)
        check(active() == order[step % 5], 'Tab %d: %s, not %s' % (step, describe(page, active()), names[step % 5]))
    for step in range(1, 6):
        page.b.chord(Keys.SHIFT, Keys.TAB)
        expected = order[(-step) % 5]
        check(active() == expected, 'Shift+Tab %d: %s' % (step, describe(page, active())))
    # The time field, reached by Tab, has its text selected, and Up and Down
    # press the spinner beside it.
    while active() != order[2]:
        page.keys(Keys.TAB)
    selection = page.js("var f = arguments[0], s = window.getSelection(); return [String(s), f.contains(s.anchorNode),"
                        " f.contains(s.focusNode)];", order[2])
    check(selection == ['0.1', True, True], 'the time field is selected on Tab: %s' % selection)
    page.keys(Keys.ARROW_UP)
    page.keys(Keys.ARROW_UP)
    page.keys(Keys.ARROW_DOWN)
    check(page.value(order[2]) == '0.2', 'Up, Up, Down in the time field: %s' % page.value(order[2]))
    # Typing changes nothing: the fields are read-only.
    page.keys('9')
    check(page.value(order[2]) == '0.2', 'a typed key changed the time field')
    # Nor does any other way in: text put in as a paste or an input method
    # commits it, an editing command, a composition left open or committed.
    # (Only Chromium's driver can commit text or compose as an input method.)
    page.js("document.execCommand('insertText', false, '8');")
    check(page.value(order[2]) == '0.2', 'an editing command wrote into the time field: %s' % page.value(order[2]))
    if page.engine == 'chromium':
        cdp = page.b.driver.execute_cdp_cmd
        cdp('Input.insertText', {'text': '7'})
        cdp('Input.imeSetComposition', {'text': 'あ', 'selectionStart': 1, 'selectionEnd': 1})
        check(page.value(order[2]) == '0.2', 'a composition shows in the time field: %s' % page.value(order[2]))
        cdp('Input.insertText', {'text': 'あ'})
        check(page.value(order[2]) == '0.2', 'written into, the time field shows %s' % page.value(order[2]))
    # The spinner's own position bounds it: down from 0 does nothing.
    page.keys(Keys.ARROW_DOWN, Keys.ARROW_DOWN, Keys.ARROW_DOWN)
    check(page.value(order[2]) == '0.1', 'the spinner stops at its own bottom: %s' % page.value(order[2]))


def open_boxes(page):
    return page.js("return Array.from(document.querySelectorAll('dialog[open]')).map(d => ["
                   "d.getAttribute('role'), d.querySelector('.caption').textContent, d.querySelector('.text').textContent]);")


def test_error_box(args, page):
    """A failed parse shows the modal box; the run ticks on under a box."""
    page.open('file://' + os.path.abspath(args.test_page))
    page.js("Module.ccall('velmora_test_set_time_field', null, ['string'], ['abc']);")
    start = page.button('実験スタート')
    page.click(start)
    boxes = open_boxes(page)
    check(boxes == [['alertdialog', 'Velmora', "'abc' は浮動小数点数ではありません."]], 'the box: %s' % boxes)
    check(page.message() == READY, 'the handler stopped at the failed parse: %r' % page.message())
    ok = page.js("return document.querySelector('dialog[open] .ok');")
    check(page.js('return document.activeElement;') == ok, 'OK has the focus')
    # The window behind the box takes no input.
    page.click(page.button('終了'))
    check(page.js("return !document.getElementById('velmora-window').hidden && !!document.querySelector('dialog[open]');"),
          'a click beside the box reached the window')
    check(page.js('return document.activeElement;') == ok, 'OK keeps the focus after a click beside the box')
    page.keys(Keys.ENTER)
    check(open_boxes(page) == [], 'Enter closes the box')
    check(page.js('return document.activeElement;') == start, 'the focus is back on the start button')
    # A run goes on ticking while a box is open.
    page.js("Module.ccall('velmora_test_set_time_field', null, ['string'], ['2']);")
    page.record_time_field()
    page.click(start)
    time.sleep(0.35)
    page.js("Module.ccall('velmora_test_raise', null, ['string'], ['箱の下で']);")
    check(open_boxes(page) == [['alertdialog', 'Velmora', '箱の下で.']], 'the second box: %s' % open_boxes(page))
    wait_for(lambda: page.message() == FINISHED, 6, 'the end of the run under the box')
    check(open_boxes(page) != [], 'the box stayed open')
    # The recorder reads the field on a timer of its own: the set time
    # comes back in the same turn as the closing message.
    seen = wait_for(lambda: page.seen()[-1] == '2' and page.seen(), 2, 'the set time back after the run')
    check(seen[-1] == '2' and '0.1' in seen and len(seen) == 21, 'the count-down under the box: %s' % seen)


def test_exit_button(args, page):
    """終了 ends the program during a run: the window goes, the ticks stop."""
    page.set_time(20)
    page.click(page.button('実験スタート'))
    time.sleep(0.3)
    page.record_time_field()
    page.click(page.button('終了'))
    try:
        ended = wait_for(lambda: page.js("var n = document.getElementById('velmora-ended'); return n && !n.hidden;"),
                         3, 'the note that the program ended')
        check(ended and page.js("return document.getElementById('velmora-window') === null;"), 'the window is gone')
        check('終了しました' in page.js("return document.getElementById('velmora-ended').textContent;"), 'the note')
        seen = page.seen()
        time.sleep(0.5)
        check(page.seen() == seen, 'the timer went on after the end: %s' % page.seen())
    except WebDriverException as e:
        # A browser that lets the page close itself has no page left to read.
        if 'no such window' not in str(e).lower() and 'target window already closed' not in str(e).lower():
            raise


def ax_nodes(page):
    driver = page.b.driver
    driver.execute_cdp_cmd('Accessibility.enable', {})
    nodes = driver.execute_cdp_cmd('Accessibility.getFullAXTree', {})['nodes']
    out = []
    for n in nodes:
        if n.get('ignored'):
            continue
        role = n.get('role', {}).get('value')
        name = n.get('name', {}).get('value', '')
        props = {p['name']: p.get('value', {}).get('value') for p in n.get('properties', [])}
        value = n.get('value', {}).get('value')
        props['description'] = n.get('description', {}).get('value')
        out.append((role, name, value, props))
    return out


def find(nodes, role, name):
    found = [n for n in nodes if n[0] == role and n[1] == name]
    check(found, 'no %s named %r in the accessibility tree: %s' % (role, name,
                                                                   sorted({(n[0], n[1]) for n in nodes if n[1]})))
    return found[0]


def test_accessibility(args, page):
    """Roles and names as the browser's accessibility tree gives them (in
    Chromium, its whole tree; elsewhere what the driver asks the engine for:
    each control's computed role and name)."""
    if page.engine != 'chromium':
        return accessibility_computed(page)
    nodes = ax_nodes(page)
    slider = find(nodes, 'slider', 'ボールを置く地点')
    check(slider[2] == 0 and slider[3].get('valuemax') == 200, 'the slider from 0 to 200: %s' % (slider,))
    # Chromium's tree through the DevTools protocol carries no aria-valuetext;
    # the attribute on the range input is what screen readers read.
    valuetext = lambda: page.js("return document.querySelector('input[type=range]').getAttribute('aria-valuetext');")
    check(valuetext() == '0 cm', 'the slider says its value in cm: %s' % valuetext())
    # The time field is the spin button it behaves as, from 0.1 to 10.1 s.
    for role, caption, text in (('textbox', 'ボールを置く地点', '0'), ('spinbutton', 'タイマーのセット', '0.1')):
        field = find(nodes, role, caption)
        # (Chromium's tree gives a spin button no read-only state; the input is.)
        check(field[3].get('readonly') is True or role == 'spinbutton', '%s is read-only: %s' % (caption, field[3]))
        check(field[2] == text or role == 'spinbutton', '%s shows %s: %s' % (caption, text, field[2]))
    time = page.js("var f = document.querySelector('[role=spinbutton]'); return f && "
                   "[f.getAttribute('aria-valuenow'), f.getAttribute('aria-valuemin'), "
                   "f.getAttribute('aria-valuemax'), f.getAttribute('aria-valuetext')];")
    check(time == ['0.1', '0.1', '10.1', '0.1 秒'], 'the time field reads value, range, text %r' % (time,))
    # Read in the window's order: the task before the scale's labels.
    order = page.js("return Array.prototype.map.call(document.querySelectorAll('#velmora-client .label'), "
                    "function (el) { return el.textContent; });")
    check(order.index('【課題】') < order.index('50'), 'the page reads %r' % (order,))
    check_contrast(page)
    for caption in ('実験スタート', '終了', '増やす', '減らす'):
        find(nodes, 'button', caption)
    picture = find(nodes, 'image', '斜面とボール、ボール: 0 cm')
    check(picture[3]['description'] == 'ボール: 0 cm', 'the picture says where the ball is: %s' % (picture,))
    status = [n for n in nodes if n[0] == 'status']
    check(status and status[0][3].get('live') == 'polite', 'the message line is a polite live region: %s' % status)
    find(nodes, 'StaticText', 'カーテンレールを斜めにセットした斜面にビー玉を転がす。160cmの地点から転がしたところ、４秒で下まで達した。')
    page.keys(Keys.END)
    wait_for(lambda: any(n[0] == 'slider' and n[2] == 200 for n in ax_nodes(page)) and valuetext() == '200 cm',
             3, 'the slider at 200 cm')
    picture = find(ax_nodes(page), 'image', '斜面とボール、ボール: 200 cm')
    check(picture[3]['description'] == 'ボール: 200 cm', 'the picture after End: %s' % (picture,))
    page.click(page.button('実験スタート'))
    wait_for(lambda: any(n[0] == 'status' and FINISHED in n[1] + str(n[2]) for n in ax_nodes(page))
             or page.message() == FINISHED, 5, 'the closing message')


def check_contrast(page):
    """The start button's red by default; black where the system asks for
    more contrast (which only Chromium's driver can ask for)."""
    start_colour = lambda: page.js("return getComputedStyle(document.querySelector('.button.velmora-start') || "
                                   "Array.prototype.filter.call(document.querySelectorAll('.button'), function (b) {"
                                   " return b.textContent === '実験スタート'; })[0]).color;")
    check(start_colour() == 'rgb(255, 0, 0)', 'the start button is red: %s' % start_colour())
    if page.engine != 'chromium':
        return
    driver = page.b.driver
    driver.execute_cdp_cmd('Emulation.setEmulatedMedia', {'features': [{'name': 'prefers-contrast', 'value': 'more'}]})
    check(start_colour() == 'rgb(0, 0, 0)', 'with more contrast the start button reads %s' % start_colour())
    driver.execute_cdp_cmd('Emulation.setEmulatedMedia', {'features': []})


def accessibility_computed(page):
    controls = [("input[type=range]", 'slider', 'ボールを置く地点'),
                ("input[type=text][aria-label='ボールを置く地点']", 'textbox', 'ボールを置く地点'),
                ("[role=spinbutton]", 'spinbutton', 'タイマーのセット'),
                ("#velmora-client [role=img]", 'image', '斜面とボール、ボール: 0 cm'), ("#velmora-client [role=status]", 'status', None)]
    for selector, role, name in controls:
        element = page.element(selector)
        check(element is not None, 'no %s' % selector)
        got = page.b.role_and_name(element)
        check(got[0] == role and (name is None or got[1] == name), '%s is %s, not %s %s' % (selector, got, role, name))
    for caption in ('実験スタート', '終了', '増やす', '減らす'):
        got = page.b.role_and_name(page.button(caption))
        check(got == ('button', caption), 'the button %s is %s' % (caption, got))
    attributes = page.js("var f = document.querySelector('[role=spinbutton]'), s = document.querySelector('input[type=range]');"
                         "return [f.getAttribute('aria-valuenow'), f.getAttribute('aria-valuemin'),"
                         " f.getAttribute('aria-valuemax'), f.getAttribute('aria-valuetext'),"
                         " s.min, s.max, s.getAttribute('aria-valuetext'),"
                         " document.querySelector('#velmora-client [role=status]').getAttribute('aria-live'),"
                         " document.querySelector('#velmora-client [role=img]').getAttribute('aria-description')];")
    check(attributes == ['0.1', '0.1', '10.1', '0.1 秒', '0', '200', '0 cm', 'polite', 'ボール: 0 cm'],
          'the controls read %r' % (attributes,))
    order = page.js("return Array.prototype.map.call(document.querySelectorAll('#velmora-client .label'), "
                    "function (el) { return el.textContent; });")
    check(order.index('【課題】') < order.index('50'), 'the page reads %r' % (order,))
    check_contrast(page)
    page.js("document.querySelector('input[type=range]').focus();")
    page.keys(Keys.END)
    wait_for(lambda: page.js("return [document.querySelector('input[type=range]').getAttribute('aria-valuetext'),"
                             " document.querySelector('#velmora-client [role=img]').getAttribute('aria-description')];")
             == ['200 cm', 'ボール: 200 cm'], 3, 'the slider and the picture at 200 cm')


def decode_png(data):
    """Width, height and rows of RGB bytes of an 8-bit RGB or RGBA PNG."""
    check(data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG')
    pos, idat, width, height, channels = 8, b'', 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', chunk[:10])
            check(depth == 8 and colour in (2, 6) and chunk[12] == 0, 'a PNG of another kind')
            channels = 3 if colour == 2 else 4
        elif kind == b'IDAT':
            idat += chunk
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if kind == 1: line[i] = (line[i] + a) & 0xFF
            elif kind == 2: line[i] = (line[i] + b) & 0xFF
            elif kind == 3: line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(bytes(line[i] for i in range(stride) if i % channels < 3))
        prev = line
    return width, height, rows


def test_crisp(args, page):
    """On the screen each of the picture's pixels is a solid block of device
    pixels of its own colour, at one and at two device pixels to the pixel."""
    page.place(40)
    picture = page.picture()
    for ratio in (1, 2):
        if not page.b.device_ratio(ratio) and page.js('return window.devicePixelRatio;') != ratio:
            # An engine whose ratio is fixed for its run: a browser of its own.
            page.b.close()
            page.b = open_browser(page.engine, args.work, ratio)
            page.open(page.url)
            page.place(40)
        check(page.js('return window.devicePixelRatio;') == ratio, 'no device pixel ratio %d' % ratio)
        left, top = page.js("var r = document.querySelector('canvas').getBoundingClientRect(); return [r.left, r.top];")
        check(abs(left * ratio - round(left * ratio)) < 1e-6 and abs(top * ratio - round(top * ratio)) < 1e-6,
              'the picture starts between device pixels at %d: %s, %s' % (ratio, left, top))
        # The screen a few frames on: WebKit's screenshot is of what its
        # compositor last showed, which may be a step behind the canvas.
        page.js("return new Promise(function (done) { requestAnimationFrame(function () {"
                " requestAnimationFrame(function () { done(true); }); }); });")
        time.sleep(0.2)
        shot = page.b.screenshot_png()
        width, height, rows = decode_png(shot)
        check(width == 1280 * ratio, 'the screenshot is %d wide at %d' % (width, ratio))
        x0, y0, wrong = round(left * ratio), round(top * ratio), 0
        for y in range(HEIGHT):
            for dy in range(ratio):
                row = rows[y0 + y * ratio + dy]
                for x in range(WIDTH):
                    want = picture[3 * (y * WIDTH + x):3 * (y * WIDTH + x) + 3]
                    for dx in range(ratio):
                        at = 3 * (x0 + x * ratio + dx)
                        if row[at:at + 3] != want:
                            wrong += 1
                            if wrong <= 5:
                                print('at %d: picture pixel %d,%d is %s on the screen, not %s'
                                      % (ratio, x, y, row[at:at + 3].hex(), want.hex()))
        check(wrong == 0, '%d device pixels differ from their picture pixel at %d device pixels to the pixel'
              % (wrong, ratio))


def test_self_contained(args, page):
    """One file: nothing fetched, nothing stored; also served over HTTP."""
    with open(args.page, 'rb') as f:
        text = f.read().decode('utf-8')
    for needle in ('src="http', "src='http", 'href="http', '.wasm"', '.js"'):
        check(needle not in text, 'the page refers to another file: %s' % needle)
    entries = page.js("return performance.getEntriesByType('resource').map(e => e.name);")
    check(entries == [], 'the page fetched: %s' % entries)
    stored = page.js("return [document.cookie, localStorage.length, sessionStorage.length];")
    check(stored == ['', 0, 0], 'the page stored something: %s' % stored)
    page.keys(Keys.END)
    page.click(page.button('実験スタート'))
    wait_for(lambda: page.message() == FINISHED, 5, 'a run')
    check(page.js("return [document.cookie, localStorage.length, sessionStorage.length];") == ['', 0, 0],
          'a run stored something')
    databases = page.js("return indexedDB.databases ? indexedDB.databases().then(d => d.length) : 0;")
    check(databases == 0, 'the page made %s databases' % databases)
    check(not page.console_errors(), 'console errors: %s' % page.console_errors())
    check(page.js("return typeof Module._velmora_test_set_time_field;") == 'undefined',
          'the shipped page has the test entries')
    # Over HTTP, from a server that serves only this directory.
    server, _ = serve(os.path.dirname(os.path.abspath(args.page)))
    try:
        page.open('http://127.0.0.1:%d/%s' % (server.server_port, os.path.basename(args.page)))
        check(page.message() == PLACING, 'the page over HTTP')
        entries = page.js("return performance.getEntriesByType('resource').map(e => e.name);")
        check(entries == [], 'the page fetched over HTTP: %s' % entries)
    finally:
        server.shutdown()


def test_offline(args, page):
    """The folder for a web server: served on 127.0.0.1 the page is
    installable, keeps itself, and runs the lesson after the server stops."""
    site = os.path.join(os.path.dirname(os.path.abspath(args.page)), 'site')
    server, asked = serve(site)
    url = 'http://127.0.0.1:%d/' % server.server_port
    try:
        page.open(url)
        check(page.js("return navigator.serviceWorker.ready.then(function () { return true; });"),
              'the worker is not ready')
        if page.engine == 'chromium':
            driver = page.b.driver
            manifest = driver.execute_cdp_cmd('Page.getAppManifest', {})
            check(not manifest.get('errors'), 'the manifest: %s' % manifest.get('errors'))
            name = json.loads(manifest['data'])['name']
            errors = driver.execute_cdp_cmd('Page.getInstallabilityErrors', {}).get('installabilityErrors')
            check(errors == [], 'not installable: %s' % errors)
        else:
            # The manifest the page declares (the page's policy lets it fetch
            # nothing itself; only Chromium's driver tells whether the manifest
            # makes the page installable).
            href = page.js("return document.querySelector('link[rel=manifest]').href;")
            with urllib.request.urlopen(href) as r:
                name = json.loads(r.read().decode('utf-8'))['name']
        check(name == 'Velmora 斜面を転がるビー玉', 'the manifest\'s name: %s' % name)
        check('/favicon.ico' not in asked, 'the browser asked for /favicon.ico')
    finally:
        server.shutdown()
        server.server_close()
    # No server: the kept copy.
    page.open(url)
    check(page.js('return !!navigator.serviceWorker.controller;'), 'the page is not served by its worker')
    page.js("document.querySelector('input[type=range]').focus();")
    check(page.message() == PLACING, 'offline: the placing instruction')
    page.keys(Keys.END)
    page.click(page.button('実験スタート'))
    wait_for(lambda: page.message() == FINISHED, 5, 'a run offline')


# ---- where a school puts the page, at the size a pupil needs ----------------

def window_rect(page):
    """The window's rectangle on the page, in CSS pixels, and the device
    pixels to a CSS pixel."""
    return page.js("var r = document.getElementById('velmora-window').getBoundingClientRect();"
                   "return [r.left, r.top, r.width, r.height, window.devicePixelRatio];")


def texts_outside(page):
    from engine_tests import TEXTS_IN_BOXES
    return page.js(TEXTS_IN_BOXES)


def larger_page(args, page, where, full=1, text=1, minimum_font=0, default_font=0, measure=lambda: None):
    """The page at a browser zoom or with larger text, on a 1366 x 768
    screen: Firefox zoomed on the open page as a pupil does it, Chromium
    started with the setting in its profile. Returns the window's rectangle
    at 100 % and now."""
    if page.engine == 'chromium' and getattr(page.b, 'prefs', None):
        page.b.close()
        page.b = open_browser('chromium', args.work)
    page.b.set_window(1366, 768)
    page.open(page.url)
    time.sleep(0.3)
    before = window_rect(page)
    measured = measure()
    if page.engine == 'chromium':
        from browsers import chromium_prefs
        page.b.close()
        page.b = open_browser('chromium', args.work, prefs=chromium_prefs(full, minimum_font, default_font))
        page.b.prefs = True
        page.b.set_window(1366, 768)
        page.open(page.url)
    else:
        check(page.b.zoom(full, text), 'no zoom in %s' % page.engine)
    wait_for(lambda: abs(window_rect(page)[2] * window_rect(page)[4] - before[2] * before[4]) > 10, 5,
             '%s: the window to change its size' % where)
    time.sleep(0.3)
    return before, window_rect(page), measured


def check_lesson_at_size(page, where):
    """Every text inside its box, the page scrolls to the rest of the
    window, and the lesson runs from the keyboard."""
    outside = texts_outside(page)
    check(not outside, '%s: texts outside their boxes: %s' % (where, outside))
    scrolls = page.js("var d = document.documentElement; return [d.scrollWidth > d.clientWidth, d.scrollHeight > d.clientHeight];")
    check(any(scrolls), '%s: the window is larger than the viewport, but the page does not scroll: %s' % (where, scrolls))
    check(page.js('return document.activeElement;') == page.slider(), '%s: the slider has the focus' % where)
    check(page.js('return [window.scrollX, window.scrollY];') == [0, 0], '%s: the page opened scrolled' % where)
    # The thumb dragged from 0 to 40 (4 window pixels a step, at the
    # window's scale), scrolled to first.
    k = window_rect(page)[2] / 870
    page.js("window.scrollTo(0, document.querySelector('.trackbar').getBoundingClientRect().top - 100);")
    left, top = page.js("var r = document.querySelector('.trackbar').getBoundingClientRect(); return [r.left, r.top];")
    page.b.drag(left + 12 * k, top + 20 * k, left + (12 + 160) * k, top + 20 * k)
    wait_for(lambda: page.value(page.position_field()) == '40', 5,
             '%s: a drag to 40, not %s' % (where, page.value(page.position_field())))
    page.keys(Keys.END)
    wait_for(lambda: page.value(page.position_field()) == '200', 5, '%s: the mark 200' % where)
    page.b.chord(Keys.SHIFT, Keys.TAB)  # round to the start button, which the page scrolls to
    check(page.js('return document.activeElement;') == page.button('実験スタート'), '%s: Shift+Tab' % where)
    page.keys(Keys.SPACE)
    wait_for(lambda: page.message() == FINISHED, 8, '%s: the end of the run' % where)


def test_zoom(args, page):
    """Browser zoom enlarges the window: at 200 % on a 1366 x 768 screen it
    is shown at least 1.8 times as large as at 100 % (in device pixels), the
    page scrolls to the rest, and the picture stays the same."""
    reference = Reference(args, [('start', '0', 1)])
    before, after, _ = larger_page(args, page, 'at 200 %', full=2)
    grown = after[2] * after[4] / (before[2] * before[4])
    print('%s: the window %.0f device pixels wide at 100 %%, %.0f at 200 %%: %.2fx'
          % (page.engine, before[2] * before[4], after[2] * after[4], grown))
    check(after[4] == 2 * before[4], 'not zoomed: %s' % after[4])
    check(grown >= 1.8, 'at 200 %% the window is %.2f times its size at 100 %%' % grown)
    reference.compare('start', page)
    check_lesson_at_size(page, 'at 200 %')


def test_text_size(args, page):
    """Larger text (Chromium's minimum font size of 24 px and its font size
    "Very large", Firefox's text zoom of 200 %) enlarges the whole window by
    the factor of its smallest text, so that no text is cut; the picture
    stays the same."""
    reference = Reference(args, [('start', '0', 1)])
    cases = {'chromium': [('minimum font size 24 px', {'minimum_font': 24}, 2),
                          ('font size Very large', {'default_font': 24}, 1.5)],
             'firefox': [('text zoom 200 %', {'text': 2}, 2)]}[page.engine]
    # The task's 【課題】, set as large as the window.
    task = lambda: page.js("var l = Array.from(document.querySelectorAll('.label')).find(e => e.textContent === '【課題】');"
                           "var r = document.createRange(); r.selectNodeContents(l); return r.getBoundingClientRect().width;")
    for where, setting, factor in cases:
        before, after, task_before = larger_page(args, page, where, measure=task, **setting)
        print('%s, %s: the window %.0f x %.0f CSS pixels, %.0f x %.0f before: %.2fx'
              % (page.engine, where, after[2], after[3], before[2], before[3], after[2] / before[2]))
        check(abs(after[2] - factor * 870) < 2 and abs(after[3] - factor * 640) < 2, '%s: the window is %s' % (where, after))
        # (A face's hinting makes a text at 16 px a little narrower than half of
        # it at 32.)
        check(abs(task() / task_before - factor) < 0.06, '%s: 【課題】 is %.1f pixels wide, not %.1f times its %.1f'
              % (where, task(), factor, task_before))
        reference.compare('start', page)
        check_lesson_at_size(page, where)


def hit(page, x, y):
    return page.js("var e = document.elementFromPoint(arguments[0], arguments[1]);"
                   "return e ? (e.getAttribute('aria-label') || e.textContent || e.className) : null;", x, y)


def test_touch_areas(args, page):
    """The spinner's arrows answer a finger over 24 x 24 CSS pixels as
    shown, where the window is scaled down (an iPad upright, an iPad mini),
    and nothing drawn moves: the up arrow from its lower left corner up and
    right, the down arrow from its upper left corner down and right."""
    for width, height in ((810, 1080), (768, 1024)):
        view = page.b.viewport(width, height)
        page.js('window.dispatchEvent(new Event("resize"));')
        time.sleep(0.2)
        where = 'at %dx%d' % tuple(view)
        scale = window_rect(page)[2] / 870
        check(scale < 1, '%s the window is not scaled down' % where)
        up, down = page.button('増やす'), page.button('減らす')
        rects = [page.js("var r = arguments[0].getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom];", b)
                 for b in (up, down)]
        # Drawn as the layout has them: each arrow 17 x 12 window pixels, scaled.
        for r in rects:
            check(abs((r[2] - r[0]) - 17 * scale) < 0.5 and abs((r[3] - r[1]) - 12 * scale) < 0.5,
                  '%s an arrow is drawn at %s' % (where, r))
        for caption, r, dy in (('増やす', rects[0], -1), ('減らす', rects[1], 1)):
            corner_y = r[3] if dy < 0 else r[1]
            # (A point is hit-tested to a whole pixel: a pixel in from each edge.)
            for fx, fy in ((1, 1), (23, 1), (1, 23), (23, 23), (22.5, 6)):
                x, y = r[0] + fx, corner_y + dy * fy
                got = hit(page, x, y)
                check(got == caption, '%s: %.1f, %.1f CSS pixels from the corner of %s hit %r'
                      % (where, fx, fy, caption, got))
        # The slider answers a finger on the whole control, above and below
        # its drawn track too: a press right of the thumb pages by 2.
        track = page.js("var t = document.querySelector('.trackbar').getBoundingClientRect(),"
                        " i = document.querySelector('input[type=range]').getBoundingClientRect();"
                        " return [t.left, t.top, t.bottom, i.top, i.bottom];")
        check(track[2] - track[1] >= 24, '%s the slider is %.1f CSS pixels high' % (where, track[2] - track[1]))
        # (Its bottom row lies over the scale's labels: three pixels up, between two.)
        for y in (track[1] + 1, track[2] - 3):
            check(not track[3] <= y <= track[4], 'the point is on the drawn track')
            before = int(page.value(page.position_field()))
            page.b.click(track[0] + 520 * scale, y)
            wait_for(lambda: page.value(page.position_field()) == str(before + 2), 3,
                     '%s: a press on the slider at %.1f, not on its track: %s' % (where, y, page.value(page.position_field())))
        # A finger 22.5 CSS pixels right of the up arrow's left edge.
        before = page.value(page.time_field())
        page.b.click(rects[0][0] + 22.5, rects[0][3] - 3)
        wait_for(lambda: page.value(page.time_field()) != before, 3, '%s: the press beside the up arrow' % where)
    page.b.viewport(1280, 1024)


def ring_colour():
    """The desktop's focus ring: its colour (platform/qt/focus_ring.cpp) and
    width (the high-contrast table's, the same in either scheme)."""
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'platform')
    import re
    with open(os.path.join(root, 'qt', 'focus_ring.cpp')) as f:
        colour = int(re.search(r'kRingColour = 0x([0-9A-Fa-f]{6})', f.read()).group(1), 16)
    with open(os.path.join(root, 'high_contrast.h')) as f:
        width = int(re.search(r'kHighContrastRingWidth = (\d+)', f.read()).group(1))
    return bytes([colour >> 16, (colour >> 8) & 0xFF, colour & 0xFF]), width


def luminance(rgb):
    lin = [c / 255 / 12.92 if c / 255 <= 0.04045 else ((c / 255 + 0.055) / 1.055) ** 2.4 for c in rgb]
    return 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def test_look(args, page):
    """The focus ring and the controls' outlines as the desktop draws them,
    read from the screen: a ring of the desktop's colour and width around
    each of the five controls that Tab reaches, and every outline (buttons,
    fields, arrows, the slider's track) at 3:1 or more against the face."""
    ring, width = ring_colour()
    face = bytes([0xF0, 0xF0, 0xF0])
    order = [page.slider(), page.button('終了'), page.time_field(), page.position_field(), page.button('実験スタート')]

    def screen():
        page.js("return new Promise(function (done) { requestAnimationFrame(function () {"
                " requestAnimationFrame(function () { done(true); }); }); });")
        time.sleep(0.2)
        return decode_png(page.b.screenshot_png())[2]

    def pixel(rows, x, y):
        return rows[int(y)][3 * int(x):3 * int(x) + 3]

    page.keys(Keys.TAB, Keys.TAB, Keys.TAB, Keys.TAB, Keys.TAB)  # round to the slider, by the keyboard
    for step, control in enumerate(order):
        check(page.js('return document.activeElement;') == control, 'Tab %d reached another control' % step)
        r = page.js("var r = arguments[0].getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom];", control)
        rows = screen()
        mid = (r[1] + r[3]) / 2
        for i in range(1, width + 1):
            for x, y in ((r[0] - i, mid), (r[2] - 1 + i, mid), ((r[0] + r[2]) / 2, r[1] - i)):
                got = pixel(rows, x, y)
                check(got == ring, '%s: the ring at %d, %d is %s, not %s' % (describe(page, control), x, y, got.hex(), ring.hex()))
        page.keys(Keys.TAB)
    # The outlines, with the focus on the slider (whose ring is apart).
    rows = screen()
    for caption in ('終了', '実験スタート', '増やす', '減らす'):
        r = page.button_rect(caption) if False else page.js(
            "var b = Array.from(document.querySelectorAll('button')).find(b => b.textContent === arguments[0] ||"
            " b.getAttribute('aria-label') === arguments[0]); var r = b.getBoundingClientRect();"
            " return [r.left, r.top, r.right, r.bottom];", caption)
        edge = pixel(rows, r[0], (r[1] + r[3]) / 2)
        check(contrast(edge, face) >= 3, '%s: its outline %s is %.2f:1 against the face' % (caption, edge.hex(), contrast(edge, face)))
    for field in (page.position_field(), page.time_field()):
        r = page.js("var r = arguments[0].getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom];", field)
        edge = pixel(rows, r[0], (r[1] + r[3]) / 2)
        check(contrast(edge, face) >= 3, 'a field\'s outline %s is %.2f:1' % (edge.hex(), contrast(edge, face)))
    # The track's upper edge, between two ticks and right of the thumb.
    r = page.js("var r = document.querySelector('input[type=range]').getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom];")
    x, y = r[0] + 62, r[1]
    while pixel(rows, x, y) == face and y < r[3]:
        y += 1
    edge = pixel(rows, x, y)
    check(y < r[3] and contrast(edge, face) >= 3, 'the track\'s edge %s is %.2f:1 against the face' % (edge.hex(), contrast(edge, face)))


# The host pages of the embedding test: a field with the focus, a link
# before and after the frame, the lesson in a frame from another origin.
HOST = """<!doctype html><html lang="ja"><head><meta charset="utf-8"><title>host</title><link rel="icon" href="data:,"></head><body>
<p><input id="search" aria-label="検索"> <a id="before" href="#before">前へ</a></p>
<iframe id="lesson" src="%(src)s" %(sandbox)s width="900" height="700" title="Velmora"
        onload="window.lessonLoaded = true"></iframe>
<p><a id="after" href="#after">次へ</a></p>
<script>document.getElementById('search').focus();</script>
</body></html>
"""
SANDBOXES = {'plain': '', 'sandboxed': 'sandbox="allow-scripts"',
             'sandboxed, same origin': 'sandbox="allow-scripts allow-same-origin"'}


def test_embedded(args, page):
    """The single file and the folder for a web server in a frame from
    another origin (two local servers), plain and sandboxed: each starts,
    says nothing alarming, leaves the host page its focus at load; Tab and
    Shift+Tab come into the frame and go out of it again; 終了 ends it."""
    web_tree = os.path.dirname(os.path.abspath(args.page))
    host_dir = os.path.join(args.work, 'host')
    os.makedirs(host_dir, exist_ok=True)
    lesson, _ = serve(web_tree)
    host, _ = serve(host_dir)
    top = lambda script: page.b.js(script)
    try:
        for target in ('/' + os.path.basename(args.page), '/site/'):
            for name, sandbox in SANDBOXES.items():
                where = '%s in a %s frame' % (target, name)
                with open(os.path.join(host_dir, 'host.html'), 'w', encoding='utf-8') as f:
                    f.write(HOST % {'src': 'http://127.0.0.1:%d%s' % (lesson.server_port, target), 'sandbox': sandbox})
                page.b.frame(None)
                page.b.get('http://127.0.0.1:%d/host.html' % host.server_port)
                # The host keeps its focus and its keys while the lesson loads
                # and starts (read from the host alone: a driver that goes
                # into a frame may give it the focus).
                wait_for(lambda: top("return window.lessonLoaded === true;"), 20, '%s: the frame loads' % where)
                time.sleep(2)
                check(top("return document.activeElement.id;") == 'search', '%s: the host lost its focus at load: %s'
                      % (where, top("return document.activeElement.id || document.activeElement.tagName;")))
                page.keys('a', Keys.ARROW_RIGHT)
                check(top("return document.getElementById('search').value;") == 'a', '%s: keys missed the host' % where)
                frame = top("return document.getElementById('lesson');")
                page.b.frame(frame)
                wait_for(lambda: page.js("var w = document.getElementById('velmora-window'); return !!w && !w.hidden;"),
                         20, '%s: the window' % where)
                check(page.message() == PLACING, '%s: the message line says %r' % (where, page.message()))
                page.b.collect_errors()
                time.sleep(0.5)
                errors = page.b.errors()
                check(not errors, '%s: errors: %s' % (where, errors))
                slider, start = page.slider(), page.button('実験スタート')
                check(page.js('return document.activeElement === document.body;') and
                      page.value(page.position_field()) == '0', '%s: a control in the frame took the focus at load' % where)
                page.b.frame(None)
                # In by Tab, out by Tab after the last control, and back.
                top("document.getElementById('before').focus();")
                page.keys(Keys.TAB)
                # (The focus crosses into the frame's process: waited for.)
                wait_for(lambda: top("return document.activeElement.id;") == 'lesson', 5, '%s: Tab into the frame' % where)
                page.b.frame(frame)
                wait_for(lambda: page.js('return document.activeElement;') == slider, 5, '%s: Tab into the frame, to the slider'
                         % where)
                page.keys(Keys.ARROW_RIGHT)
                wait_for(lambda: page.value(page.position_field()) == '1', 3, '%s: the slider by the keyboard' % where)
                page.keys(Keys.TAB, Keys.TAB, Keys.TAB, Keys.TAB)
                check(page.js('return document.activeElement;') == start, '%s: four Tabs on, not the start button' % where)
                page.keys(Keys.TAB)
                page.b.frame(None)
                wait_for(lambda: top("return document.activeElement.id;") == 'after', 5, '%s: Tab on the last control out of'
                         ' the frame, not %s' % (where, top("return document.activeElement.id || document.activeElement.tagName;")))
                page.b.chord(Keys.SHIFT, Keys.TAB)
                page.b.frame(frame)
                wait_for(lambda: page.js('return document.activeElement;') == start, 5, '%s: Shift+Tab back to the start button'
                         % where)
                for _ in range(4):
                    page.b.chord(Keys.SHIFT, Keys.TAB)
                check(page.js('return document.activeElement;') == slider, '%s: four Shift+Tabs back, not the slider' % where)
                page.b.chord(Keys.SHIFT, Keys.TAB)
                page.b.frame(None)
                wait_for(lambda: top("return document.activeElement.id;") == 'before', 5, '%s: Shift+Tab on the first control'
                         ' out of the frame' % where)
                if name == 'sandboxed':
                    # 終了 (the second control, by the keyboard from the host's
                    # link) ends the program in the frame; the host page stays.
                    page.keys(Keys.TAB)
                    page.b.frame(frame)
                    wait_for(lambda: page.js('return document.activeElement;') == slider, 5, '%s: Tab in again' % where)
                    page.keys(Keys.TAB)
                    wait_for(lambda: page.js('return document.activeElement;') == page.button('終了'), 5, '%s: Tab to 終了' % where)
                    page.keys(Keys.SPACE)
                    wait_for(lambda: page.js("var n = document.getElementById('velmora-ended'); return n && !n.hidden;"),
                             3, '%s: the note that the program ended' % where)
                    page.b.frame(None)
                    check(top("return !!document.getElementById('after');"), '%s: the host page went' % where)
    finally:
        page.b.frame(None)
        for server in (lesson, host):
            server.shutdown()
            server.server_close()


TESTS = {name[5:]: f for name, f in globals().items() if name.startswith('test_')}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('test', choices=sorted(TESTS))
    parser.add_argument('--page', required=True)
    parser.add_argument('--test-page', required=True)
    parser.add_argument('--reference', required=True)
    parser.add_argument('--work', required=True)
    parser.add_argument('--fonts', choices=sorted(FONT_SETS), default='system',
                        help="the browser's fonts; the native pictures keep this machine's")
    parser.add_argument('--engine', choices=sorted(ENGINES), default='chromium')
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    browser = page = None
    what = '%s in %s' % (args.test, args.engine)
    try:
        conf = font_config(args.work, FONT_SETS[args.fonts])
        if conf:
            os.environ['FONTCONFIG_FILE'] = conf
        try:
            browser = open_browser(args.engine, args.work)
        finally:
            os.environ.pop('FONTCONFIG_FILE', None)
        page = Page(args, browser, 'file://' + os.path.abspath(args.page))
        TESTS[args.test](args, page)
        errors = page.console_errors()
        check(not errors, 'console errors: %s' % errors)
    except Failure as failure:
        browser = page.b if page else browser
        if browser:
            try:
                browser.screenshot(os.path.join(args.work, 'failure.png'))
            except Exception:
                pass
        print('FAILED %s: %s' % (what, failure))
        return 1
    finally:
        browser = page.b if page else browser
        if browser:
            browser.close()
    print('passed %s' % what)
    return 0


if __name__ == '__main__':
    sys.exit(main())
