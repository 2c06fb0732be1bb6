#!/usr/bin/python3
"""The key and pointer table (tests/support/key_table.txt) on the page, in
headless Chromium: the same rows that the headless binding and Qt's run.

    key_table.py --test-page velmora-test.html --table key_table.txt

Each row loads the test page afresh, puts the slider at its position and the
focus on its control, does its action through chromedriver's real keys and
pointer, and reads back the slider's position, the time field's text, the
OnChange and OnClick counts (entries of the test page) and the focus.
"""

import argparse
import os
import shutil
import sys
import tempfile

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

from chromium import chromium_driver

KEYS = {'Left': Keys.ARROW_LEFT, 'Right': Keys.ARROW_RIGHT, 'Up': Keys.ARROW_UP, 'Down': Keys.ARROW_DOWN,
        'PageUp': Keys.PAGE_UP, 'PageDown': Keys.PAGE_DOWN, 'Home': Keys.HOME, 'End': Keys.END, 'Tab': Keys.TAB}
MODIFIERS = {'Shift': Keys.SHIFT, 'Ctrl': Keys.CONTROL, 'Alt': Keys.ALT, 'Meta': Keys.META}
ARROWS = {'press-upper': '増やす', 'press-lower': '減らす'}


def rows(path):
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith('#'):
                continue
            focus, slider, action, modifiers, position, time, changes, clicks, after = line.split()
            yield dict(line=line, focus=focus, slider=int(slider), action=action,
                       modifiers=[] if modifiers == '-' else modifiers.split('+'), position=int(position),
                       time=time, changes=int(changes), clicks=int(clicks), after=after)


class Page:
    def __init__(self, url, profile):
        self.driver = chromium_driver(profile)
        self.url = url

    def js(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)

    def call(self, name, result='number', types=(), values=()):
        return self.js("return Module.ccall(arguments[0], arguments[1], arguments[2], arguments[3]);",
                       name, result, list(types), list(values))

    def load(self):
        self.driver.get(self.url)
        for _ in range(500):
            if self.js("var w = document.getElementById('velmora-window'); return !!(w && !w.hidden"
                       " && window.Module && Module.ccall);"):
                return
            self.js("return new Promise(r => setTimeout(r, 20));")
        raise RuntimeError('the page did not open')

    def element(self, name):
        handle = self.call('velmora_test_handle', 'number', ['string'], [name])
        return self.js("var e = document.getElementById('velmora-' + arguments[0]);"
                       "return e && (e.querySelector('input') || e);", handle)

    def focused(self, names):
        for name in names:
            if self.js("return document.activeElement === arguments[0];", self.element(name)):
                return name
        return '(none)'

    def act(self, row):
        if row['action'] in ARROWS:
            arrow = self.js("return Array.from(document.querySelectorAll('button'))"
                            ".find(b => b.getAttribute('aria-label') === arguments[0]);", ARROWS[row['action']])
            ActionChains(self.driver).move_to_element(arrow).click().perform()
            return
        chain = ActionChains(self.driver)
        for m in row['modifiers']:
            chain.key_down(MODIFIERS[m])
        chain.send_keys(KEYS[row['action']])
        for m in reversed(row['modifiers']):
            chain.key_up(MODIFIERS[m])
        chain.perform()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--test-page', required=True)
    parser.add_argument('--table', required=True)
    args = parser.parse_args()
    profile = tempfile.mkdtemp(prefix='velmora-chromium-')
    page = Page('file://' + os.path.abspath(args.test_page), profile)
    names = ['TrackBar1', 'Button1', 'Edit2', 'Edit1', 'BitBtn1']
    failures = []
    try:
        for row in rows(args.table):
            page.load()
            page.call('velmora_test_count_from', None, ['number'], [row['slider']])
            page.js("arguments[0].focus();", page.element(row['focus']))
            page.act(row)
            page.js("return new Promise(r => setTimeout(r, 30));")
            got = dict(position=page.call('velmora_test_slider'),
                       time=page.js("return arguments[0].textContent;", page.element('Edit2')),
                       changes=page.call('velmora_test_changes'), clicks=page.call('velmora_test_clicks'),
                       after=page.focused(names))
            wrong = {k: (v, row[k]) for k, v in got.items() if v != row[k]}
            if wrong:
                failures.append('%s\n    got/expected: %s' % (row['line'], wrong))
    finally:
        page.driver.quit()
        shutil.rmtree(profile, ignore_errors=True)
    for failure in failures:
        print('FAILED ' + failure)
    if failures:
        return 1
    print('passed every row of the key table')
    return 0


if __name__ == '__main__':
    sys.exit(main())
