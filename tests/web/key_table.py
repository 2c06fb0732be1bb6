#!/usr/bin/python3
"""The key and pointer table (tests/support/key_table.txt) on the page, in
one engine: the same rows that the headless binding and Qt's run.

    key_table.py --engine chromium|firefox|webkit --test-page velmora-test.html
                 --table key_table.txt --work DIR

Each row loads the test page afresh, puts the slider at its position and the
focus on its control, does its action through the engine's real keys and
pointer (W3C WebDriver actions, which every engine turns into trusted
events), or as assistive technology steps a range input, and reads back the
slider's position, the time field's text, the OnChange and OnClick counts
(entries of the test page) and the focus. A held press on the track also
checks the notifications' times against the repeat's delay and period.
"""

import argparse
import os
import sys

from browsers import open_browser

# W3C WebDriver key values.
KEYS = {'Left': '\ue012', 'Right': '\ue014', 'Up': '\ue013', 'Down': '\ue015', 'PageUp': '\ue00e',
        'PageDown': '\ue00f', 'Home': '\ue011', 'End': '\ue010', 'Tab': '\ue004'}
MODIFIERS = {'Shift': '\ue008', 'Ctrl': '\ue009', 'Alt': '\ue00a', 'Meta': '\ue03d'}
ARROWS = {'press-upper': '増やす', 'press-lower': '減らす'}
NAMES = ['TrackBar1', 'Button1', 'Edit2', 'Edit1', 'BitBtn1']
REPEAT_DELAY, REPEAT_PERIOD = 400, 100  # platform/held_press.h
HOLD_MS = 3000  # longer than any row's paging takes, on a loaded machine too


def rows(path):
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith('#'):
                continue
            focus, slider, action, modifiers, position, time, changes, clicks, after = line.split()
            action, _, argument = action.partition(':')
            yield dict(line=line, focus=focus, slider=int(slider), action=action, argument=int(argument or 0),
                       modifiers=[] if modifiers == '-' else modifiers.split('+'), position=int(position),
                       time=time, changes=int(changes), clicks=int(clicks), after=after)


class Page:
    def __init__(self, browser, url):
        self.browser = browser
        self.url = url

    def js(self, script, *arguments):
        return self.browser.js(script, *arguments)

    def call(self, name, result='number', types=(), values=()):
        return self.js("return Module.ccall(arguments[0], arguments[1], arguments[2], arguments[3]);",
                       name, result, list(types), list(values))

    def load(self):
        self.browser.get(self.url)
        for _ in range(500):
            if self.js("var w = document.getElementById('velmora-window'); return !!(w && !w.hidden"
                       " && window.Module && Module.ccall);"):
                return
            self.js("return new Promise(r => setTimeout(r, 20));")
        raise RuntimeError('the page did not open')

    def element(self, name):
        """A script expression for the element that takes the control's focus."""
        handle = self.call('velmora_test_handle', 'number', ['string'], [name])
        return ("(function () { var e = document.getElementById('velmora-%d');"
                " return e && (e.querySelector('input') || e); })()" % handle)

    def start(self, name):
        """The focus on the control, once the window's own first focus (on
        the slider, in the frame that shows the window) has come."""
        for _ in range(250):
            if self.focused() == 'TrackBar1':
                break
            self.js("return new Promise(r => requestAnimationFrame(() => setTimeout(r, 20)));")
        for _ in range(50):
            self.js("%s.focus();" % self.element(name))
            if self.focused() == name:
                return
            self.js("return new Promise(r => setTimeout(r, 20));")
        raise RuntimeError('the focus did not go to ' + name)

    def focused(self):
        for name in NAMES:
            if self.js("return document.activeElement === %s;" % self.element(name)):
                return name
        return '(none)'

    def track_point(self, position):
        """A point of the viewport where the page finds the thumb's centre at
        the position: the column nearest to it whose position (page.js's
        slider.js) is that one."""
        handle = self.call('velmora_test_handle', 'number', ['string'], ['TrackBar1'])
        return self.js("var wrap = document.getElementById('velmora-' + arguments[0]), r = wrap.velmoraRange;"
                       "var box = wrap.querySelector('input').getBoundingClientRect();"
                       "var travel = wrap.velmoraTravel || 1, scale = box.width / (travel + 11);"
                       "var at = function (x) { return Math.round(r.min + ((x - box.left) / scale - 5) * (r.max - r.min) / travel); };"
                       "var guess = Math.round(box.left + ((arguments[1] - r.min) * travel / (r.max - r.min) + 5) * scale);"
                       "for (var d = 0; d < 20; ++d) {"
                       "  if (at(guess + d) === arguments[1]) return [guess + d, box.top + box.height / 2];"
                       "  if (at(guess - d) === arguments[1]) return [guess - d, box.top + box.height / 2]; }"
                       "return [guess, box.top + box.height / 2];",
                       handle, position)

    def act(self, row):
        b = self.browser
        if row['action'] in ARROWS:
            x, y = self.js("var b = Array.from(document.querySelectorAll('button'))"
                           ".find(b => b.getAttribute('aria-label') === arguments[0]);"
                           "var r = b.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2];",
                           ARROWS[row['action']])
            b.click(x, y)
        elif row['action'] == 'hold-track':
            x, y = self.track_point(row['argument'])
            b.pointer('mouse', [{'type': 'pointerMove', 'x': int(x), 'y': int(y), 'origin': 'viewport', 'duration': 0},
                                {'type': 'pointerDown', 'button': 0}, {'type': 'pause', 'duration': HOLD_MS},
                                {'type': 'pointerUp', 'button': 0}])
        elif row['action'] in ('increase', 'decrease'):
            # What the engine does for assistive technology's increment of a
            # range input: a step of the input's own, and its input event.
            self.call('velmora_test_line_size', None, ['number'], [row['argument']])
            self.call('velmora_test_count_from', None, ['number'], [row['slider']])
            self.js("var i = %s; if (arguments[0]) i.stepUp(); else i.stepDown();"
                    "i.dispatchEvent(new Event('input', {bubbles: true}));" % self.element('TrackBar1'),
                    row['action'] == 'increase')
        else:
            downs = [{'type': 'keyDown', 'value': MODIFIERS[m]} for m in row['modifiers']]
            ups = [{'type': 'keyUp', 'value': MODIFIERS[m]} for m in reversed(row['modifiers'])]
            key = KEYS[row['action']]
            b.actions([{'type': 'key', 'id': 'keyboard', 'actions':
                        downs + [{'type': 'keyDown', 'value': key}, {'type': 'keyUp', 'value': key}] + ups}])

    def timing_faults(self, count):
        """The repeats that came sooner than the delay and the period."""
        times = [self.call('velmora_test_change_time', 'number', ['number'], [i]) for i in range(count)]
        faults = []
        if count >= 3 and times[1] < REPEAT_DELAY - 2:
            faults.append('first repeat after %.0f ms' % times[1])
        for i in range(2, count - 1):
            if times[i] - times[i - 1] < REPEAT_PERIOD - 2:
                faults.append('repeat %d after %.0f ms' % (i, times[i] - times[i - 1]))
        return faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--engine', default='chromium')
    parser.add_argument('--test-page', required=True)
    parser.add_argument('--table', required=True)
    parser.add_argument('--work', required=True)
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    browser = open_browser(args.engine, args.work)
    page = Page(browser, 'file://' + os.path.abspath(args.test_page))
    failures = []
    try:
        for row in rows(args.table):
            page.load()
            page.call('velmora_test_count_from', None, ['number'], [row['slider']])
            page.start(row['focus'])
            page.act(row)
            page.js("return new Promise(r => setTimeout(r, 30));")
            got = dict(position=page.call('velmora_test_slider'),
                       time=page.js("return %s.textContent;" % page.element('Edit2')),
                       changes=page.call('velmora_test_changes'), clicks=page.call('velmora_test_clicks'),
                       after=page.focused())
            wrong = {k: (v, row[k]) for k, v in got.items() if v != row[k]}
            if row['action'] == 'hold-track':
                faults = page.timing_faults(got['changes'])
                if faults:
                    wrong['timing'] = faults
            if wrong:
                failures.append('%s\n    got/expected: %s' % (row['line'], wrong))
    finally:
        browser.close()
    for failure in failures:
        print('FAILED (%s) %s' % (args.engine, failure))
    if failures:
        return 1
    print('passed every row of the key table in %s' % args.engine)
    return 0


if __name__ == '__main__':
    sys.exit(main())
