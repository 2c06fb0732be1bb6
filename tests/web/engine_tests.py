#!/usr/bin/python3
"""The page as the pupils' devices show it: one engine, one set of fonts.

    engine_tests.py ENGINE FONTS --page velmora.html --reference scene_reference
                    --work DIR [--shots DIR]

ENGINE is chromium, firefox or webkit; FONTS is system (this machine's, with
the IPA fonts), chromebook (a Chromebook's: Noto Sans CJK JP as the only
Japanese font, no IPA) or none (no Japanese font at all). The run checks
what the pupil meets: every text inside its box, the whole picture, the
lesson by keys and by pointer (the spinner's arrows answering a finger
beside them), no selection on a double click or a drag, the menu on a long
press, the fit at the screens of the devices, and no console or policy
error, from file:// and served over HTTP (the single file, which asks for
nothing but itself, and the folder for a web server, which asks only for
its own files). With --shots, screenshots at 1280 x 1024 and 810 x 1080.
"""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from selenium.webdriver.common.keys import Keys  # noqa: E402

from browsers import FONT_SETS, font_config, open_browser, serve  # noqa: E402
from page_tests import (FINISHED, MENU_ITEM, PLACING, Failure, Reference, check, open_page, read_picture,  # noqa: E402
                        wait_for)  # noqa: E402

# The screens: 1:1 at 1280 x 1024; an iPad held upright; a 1366 x 768
# Chromebook with its shelf and the browser's bars; a 1024 x 600 netbook.
SCREENS = [(1280, 1024), (810, 1080), (1366, 634), (1024, 600)]
WINDOW = (870, 640)


class Page:
    """The page in one engine, found as a pupil finds its parts."""

    def __init__(self, browser):
        self.b = browser

    def open(self, url):
        open_page(self.b, url)

    def js(self, script, *args):
        return self.b.js(script, *args)

    def rect(self, selector_script, *args):
        return self.js("var e = " + selector_script + "; if (!e) return null; var r = e.getBoundingClientRect();"
                       "return [r.left, r.top, r.width, r.height];", *args)

    def field_value(self, caption):
        return self.js("var f = Array.from(document.querySelectorAll('input[type=text], [role=spinbutton]'))"
                       ".find(e => e.getAttribute('aria-label') === arguments[0]);"
                       "return f ? (f.tagName === 'INPUT' ? f.value : f.textContent) : null;", caption)

    def button_rect(self, caption):
        return self.rect("Array.from(document.querySelectorAll('button')).find(b => b.textContent === arguments[0] "
                         "|| b.getAttribute('aria-label') === arguments[0])", caption)

    def message(self):
        return self.js("var s = document.querySelector('[role=status]'); return s ? s.textContent : null;")

    def menu(self):
        return self.js("return Array.from(document.querySelectorAll('[role=menu] [role=menuitemcheckbox]'))"
                       ".map(i => i.textContent);")

    def picture(self):
        return read_picture(self.js)


# Each text's own box (the range around its characters, or for a field a
# copy of its text in its font) against the box its control gives it: the
# control's content box, inside every panel around it.
TEXT_BOXES = """
var client = document.getElementById('velmora-client');
function box(el) {
  var r = el.getBoundingClientRect(), s = getComputedStyle(el);
  var scale = r.width / el.offsetWidth;
  var px = function (v) { return parseFloat(v) * scale; };
  return {left: r.left + px(s.borderLeftWidth) + px(s.paddingLeft), top: r.top + px(s.borderTopWidth),
          right: r.right - px(s.borderRightWidth) - px(s.paddingRight), bottom: r.bottom - px(s.borderBottomWidth)};
}
function clip(el, b) {
  for (var p = el.parentElement; p && p !== client; p = p.parentElement) {
    var r = p.getBoundingClientRect();
    b = {left: Math.max(b.left, r.left), top: Math.max(b.top, r.top),
         right: Math.min(b.right, r.right), bottom: Math.min(b.bottom, r.bottom)};
  }
  return b;
}
function textRect(el) {
  if (el.tagName !== 'INPUT') {
    var range = document.createRange();
    range.selectNodeContents(el);
    return range.getBoundingClientRect();
  }
  var copy = document.createElement('span'), s = getComputedStyle(el);
  copy.textContent = el.value;
  // The font as the page sets it (the computed one holds a text zoom already).
  copy.style.font = el.style.font || s.font;
  copy.style.zoom = s.zoom;
  copy.style.whiteSpace = 'pre';
  copy.style.position = 'absolute';
  el.parentElement.appendChild(copy);
  var r = copy.getBoundingClientRect(), b = box(el);
  copy.remove();
  var scale = el.getBoundingClientRect().width / el.offsetWidth;
  return {left: b.left, top: (b.top + b.bottom - r.height * scale) / 2, right: b.left + r.width * scale,
          bottom: (b.top + b.bottom + r.height * scale) / 2, width: r.width};
}
function texts() {
  return Array.prototype.filter.call(client.querySelectorAll('.label, .button, input[type=text], .edit.spin'), function (el) {
    return (el.tagName === 'INPUT' ? el.value : el.textContent).trim();
  });
}
"""
TEXTS_IN_BOXES = TEXT_BOXES + """
var out = [];
client.querySelectorAll('.label, .button, input[type=text], .edit.spin').forEach(function (el) {
  var text = el.tagName === 'INPUT' ? el.value : el.textContent;
  if (!text.trim()) return;
  // Half a pixel across; a pixel down, as Firefox rounds the face's ascent
  // and descent up each to whole pixels (13 px of IPAPGothic: 11.44 + 1.56);
  // as much more as the window is enlarged.
  var k = Math.max(1, document.getElementById('velmora-window').getBoundingClientRect().width / 870);
  var t = textRect(el), b = clip(el, box(el)), across = 0.5 * k, down = 1.01 * k;
  if (t.left < b.left - across || t.right > b.right + across || t.top < b.top - down || t.bottom > b.bottom + down)
    out.push(text + ': text ' + [t.left, t.top, t.right, t.bottom].map(Math.round) + ' box ' +
             [b.left, b.top, b.right, b.bottom].map(Math.round));
});
return out;
"""


# The ink of each text: a copy of it in its font, unclipped, with room
# around it, on white while the window is hidden; the screenshot then shows
# where its glyphs reach from the text's origin, which must lie inside the
# box the text has in the window.
INK_COPIES = TEXT_BOXES + """
var out = [], copies = document.createElement('div');
copies.id = 'velmora-ink';
copies.style.cssText = 'position:absolute;left:0;top:0;width:100%;height:100%;background:#fff;z-index:100';
texts().forEach(function (el, i) {
  var s = getComputedStyle(el), t = textRect(el), b = clip(el, box(el));
  var copy = document.createElement('span');
  copy.textContent = el.tagName === 'INPUT' ? el.value : el.textContent;
  copy.style.cssText = 'position:absolute;white-space:pre;color:#000;line-height:normal';
  copy.style.font = el.style.font || s.font;
  copy.style.left = (20 + (i % 2) * 620) + 'px';
  copy.style.top = (20 + Math.floor(i / 2) * 48) + 'px';
  copies.appendChild(copy);
  out.push({text: copy.textContent, box: [b.left - t.left, b.top - t.top, b.right - t.left, b.bottom - t.top], copy: copy});
});
document.body.appendChild(copies);
return out.map(function (o) {
  var r = o.copy.getBoundingClientRect();
  return {text: o.text, box: o.box, copy: [r.left, r.top, r.right, r.bottom]};
});
"""


def check_ink(page, browser, ratio):
    """At a device pixel ratio, no text's ink reaches beyond its box."""
    from page_tests import decode_png
    copies = page.js(INK_COPIES)
    try:
        page.js("return new Promise(function (done) { requestAnimationFrame(function () {"
                " requestAnimationFrame(function () { done(true); }); }); });")
        time.sleep(0.2)
        width, height, rows = decode_png(browser.screenshot_png())
    finally:
        page.js("document.getElementById('velmora-ink').remove();")
    cut = []
    for c in copies:
        # The copy's room: 24 CSS pixels around it, in device pixels.
        x0, y0 = int((c['copy'][0] - 24) * ratio), int((c['copy'][1] - 24) * ratio)
        x1, y1 = int((c['copy'][2] + 24) * ratio), int((c['copy'][3] + 24) * ratio)
        ink = [(x, y) for y in range(max(0, y0), min(height, y1)) for x in range(max(0, x0), min(width, x1))
               if min(rows[y][3 * x:3 * x + 3]) < 224]
        check(ink, '%s: no ink for %r' % (ratio, c['text']))
        left = min(x for x, _ in ink) / ratio - c['copy'][0]
        right = (max(x for x, _ in ink) + 1) / ratio - c['copy'][0]
        top = min(y for _, y in ink) / ratio - c['copy'][1]
        bottom = (max(y for _, y in ink) + 1) / ratio - c['copy'][1]
        b, slack = c['box'], 1 / ratio  # one device pixel of rounding
        if left < b[0] - slack or right > b[2] + slack or top < b[1] - slack or bottom > b[3] + slack:
            cut.append('%s: ink %s box %s' % (c['text'], [round(v, 1) for v in (left, top, right, bottom)],
                                              [round(v, 1) for v in b]))
    check(not cut, 'at %s device pixels to the pixel, ink outside its box: %s' % (ratio, cut))


def check_texts(page, where):
    outside = page.js(TEXTS_IN_BOXES)
    check(not outside, '%s: texts outside their boxes: %s' % (where, outside))


def check_fit(page, browser, shots, prefix):
    for width, height in SCREENS:
        view = browser.viewport(width, height)
        page.js('window.dispatchEvent(new Event("resize"));')
        time.sleep(0.1)
        r = page.rect("document.getElementById('velmora-window')")
        scale = min(1, view[0] / WINDOW[0], view[1] / WINDOW[1])
        where = 'at %dx%d (viewport %dx%d)' % (width, height, view[0], view[1])
        check(abs(r[2] - WINDOW[0] * scale) < 1 and abs(r[3] - WINDOW[1] * scale) < 1,
              '%s the window is %.1fx%.1f, not scaled by %.3f' % (where, r[2], r[3], scale))
        check(r[0] >= -0.5 and r[1] >= -0.5 and r[0] + r[2] <= view[0] + 0.5 and r[1] + r[3] <= view[1] + 0.5,
              '%s the window %s is not inside the viewport' % (where, r))
        check(abs(r[0] - (view[0] - r[2]) / 2) <= 1.5 and abs(r[1] - (view[1] - r[3]) / 2) <= 1.5,
              '%s the window %s is not centred' % (where, r))
        check(page.js('return [document.documentElement.scrollWidth <= document.documentElement.clientWidth,'
                      ' document.documentElement.scrollHeight <= document.documentElement.clientHeight];') == [True, True],
              '%s the page scrolls' % where)
        if scale < 1:
            # The picture is shown through a canvas of its on-screen size,
            # drawn smoothly, so that no engine drops rows of its labels.
            shown = page.js("var v = document.querySelector('canvas.image-view'); if (!v || v.hidden) return null;"
                            "var r = v.getBoundingClientRect(); return [v.width, v.height, r.width, r.height];")
            check(shown and abs(shown[0] - shown[2]) <= 1 and abs(shown[1] - shown[3]) <= 1,
                  '%s the picture is not shown 1:1 on the screen: %s' % (where, shown))
        check_texts(page, where)
        if shots and (width, height) in ((1280, 1024), (810, 1080)):
            browser.screenshot(os.path.join(shots, '%s-%dx%d.png' % (prefix, width, height)))
    browser.viewport(1280, 1024)


def run(args, browser, page, reference):
    url = 'file://' + os.path.abspath(args.page)
    page.open(url)
    check(page.js('return document.fonts.check(\'12px "Velmora Gothic"\');'), 'the window\'s face is not loaded')
    check(page.message() == PLACING, 'the placing instruction: %r' % page.message())
    other = page.js("return Array.from(document.querySelectorAll('#velmora-window *')).filter(function (e) {"
                    "  return e.tagName === 'INPUT' || Array.from(e.childNodes).some(n => n.nodeType === 3 && n.textContent.trim());"
                    "}).map(e => getComputedStyle(e).fontFamily.replace(/[\"']/g, ''))"
                    ".filter(f => f.indexOf('Velmora Gothic') !== 0);")
    check(not other, 'texts not set in the window\'s face first: %s' % other)
    viewport = page.js("return document.querySelector('meta[name=viewport]').content;")
    check('user-scalable' not in viewport and 'maximum-scale' not in viewport, 'pinch zoom is barred: %s' % viewport)
    check_texts(page, 'at the start')
    reference.compare('start', page)
    check_fit(page, browser, args.shots, '%s-%s' % (args.engine, args.fonts))
    # Windows laptops at 125 % and 150 %: Firefox sets its text on other
    # pixel boundaries there; the ink is what the pupil sees.
    ratios = (1, 1.25, 1.5) if args.engine == 'firefox' else (1,)
    for ratio in ratios:
        if ratio != 1:
            browser.device_ratio(ratio)
            page.open(url)
        check_ink(page, browser, ratio)
    if len(ratios) > 1:
        browser.device_ratio(1)
        page.open(url)

    # No selection: a double click on the task and a drag across it.
    task = page.rect("Array.from(document.querySelectorAll('.label')).find(l => l.textContent.indexOf('カーテンレール') === 0)")
    browser.click(task[0] + 40, task[1] + task[3] / 2, count=2)
    browser.drag(task[0] + 5, task[1] + task[3] / 2, task[0] + 300, task[1] + task[3] / 2)
    selected = page.js('return String(window.getSelection());')
    check(selected == '', 'a double click and a drag selected %r' % selected)

    # A long press on a label opens the window's menu.
    browser.long_press(task[0] + 60, task[1] + task[3] / 2, 1500)
    wait_for(lambda: page.menu() == [MENU_ITEM], 3, 'the menu after a long press on the task')
    browser.keys(Keys.ESCAPE)
    check(page.menu() == [], 'Escape closes the menu')
    check(page.js('return String(window.getSelection());') == '', 'the long press selected text')
    # On a button too, and the press does not also press the button.
    start = page.button_rect('実験スタート')
    browser.long_press(start[0] + start[2] / 2, start[1] + start[3] / 2, 1500)
    wait_for(lambda: page.menu() == [MENU_ITEM], 3, 'the menu after a long press on the start button')
    browser.keys(Keys.ESCAPE)
    time.sleep(0.3)
    check(page.message() == PLACING, 'a long press on the start button started the run: %r' % page.message())

    # The lesson: the mark 40 by keys, the time 2 s by the spinner's arrows,
    # touched beside their drawn halves (a finger's 24 x 24 pixels each).
    page.js("document.querySelector('input[type=range]').focus();")
    browser.keys(*([Keys.ARROW_RIGHT] * 40))
    wait_for(lambda: page.field_value('ボールを置く地点') == '40', 5, 'the mark 40')
    up, down = page.button_rect('増やす'), page.button_rect('減らす')
    check(up[3] < 24 and down[3] < 24, 'the arrows are drawn %s and %s' % (up, down))
    for _ in range(20):
        browser.click(up[0] + 20, up[1] + up[3] - 22)  # above and right of the drawn arrow
    browser.click(down[0] + 20, down[1] + 22)  # below and right of the drawn arrow
    wait_for(lambda: page.field_value('タイマーのセット') == '2', 5,
             'the time 2, not %s' % page.field_value('タイマーのセット'))
    start = page.button_rect('実験スタート')
    browser.click(start[0] + start[2] / 2, start[1] + start[3] / 2)
    wait_for(lambda: page.message() == FINISHED, 12, 'the end of the run')
    wait_for(lambda: page.field_value('タイマーのセット') == '2', 2, 'the set time back')
    check_texts(page, 'at the end')
    reference.compare('end40', page)
    errors = browser.errors()
    check(not errors, 'errors from file://: %s' % errors)

    # Served: the single file asks for nothing but itself (no /favicon.ico
    # either); the folder for a web server asks only for its own files.
    web_tree = os.path.dirname(os.path.abspath(args.page))
    site_files = {'/', '/index.html', '/manifest.webmanifest', '/sw.js', '/icon-192.png', '/icon-512.png',
                  '/apple-touch-icon.png'}
    for directory, name, allowed in ((web_tree, '/' + os.path.basename(args.page), None),
                                     (os.path.join(web_tree, 'site'), '/', site_files)):
        server, asked = serve(directory)
        try:
            page.open('http://127.0.0.1:%d%s' % (server.server_port, name))
            check(page.message() == PLACING, 'the page over HTTP from %s' % name)
            time.sleep(1)
            if allowed is None:
                check(asked == [name], 'served, the browser asked for %s' % asked)
            else:
                check(asked and set(asked) <= allowed, 'served from site/, the browser asked for %s' % asked)
            errors = browser.errors()
            check(not errors, 'errors over HTTP from %s: %s' % (name, errors))
        finally:
            server.shutdown()
            server.server_close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('engine', choices=['chromium', 'firefox', 'webkit'])
    parser.add_argument('fonts', choices=sorted(FONT_SETS))
    parser.add_argument('--page', required=True)
    parser.add_argument('--reference', required=True)
    parser.add_argument('--work', required=True)
    parser.add_argument('--shots')
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    # The native picture with this machine's fonts, as the desktop draws it;
    # then the browser with the device's.
    reference = Reference(args, [('start', '0', 1), ('end40', '40/20', 0)])
    conf = font_config(args.work, FONT_SETS[args.fonts])
    if conf:
        os.environ['FONTCONFIG_FILE'] = conf
    browser = None
    try:
        browser = open_browser(args.engine, args.work)
        run(args, browser, Page(browser), reference)
    except Failure as failure:
        if browser:
            try:
                browser.screenshot(os.path.join(args.work, 'failure.png'))
            except Exception:
                pass
        print('FAILED %s %s: %s' % (args.engine, args.fonts, failure))
        return 1
    finally:
        if browser:
            browser.close()
    print('passed %s %s' % (args.engine, args.fonts))
    return 0


if __name__ == '__main__':
    sys.exit(main())
