#!/usr/bin/python3
"""The page in browsers of each family of languages (--lang): comma (fr-FR,
de-DE), Arabic (ar-EG, fa-IR), Hebrew (he-IL), Turkish (tr-TR) and English.
In each the window is laid out left to right (the slider too: Right x40
reads 40 in the position field), and the time field writes its decimal
separator with the ASCII digits: "1,9" or "1.9", never Arabic's "1٫9".

    page_locales.py PAGE
"""

import os
import sys
import shutil
import tempfile

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chromium import chromium_driver  # noqa: E402
from page_tests import Failure, wait_for  # noqa: E402

LANGUAGES = [('en-US', '.'), ('fr-FR', ','), ('de-DE', ','), ('ar-EG', '.'), ('fa-IR', '.'), ('he-IL', '.'),
             ('tr-TR', ',')]


def lesson(driver, url, language, separator):
    js = driver.execute_script
    driver.get(url)
    wait_for(lambda: js("var w = document.getElementById('velmora-window'); return w && !w.hidden;"), 20, 'the window')
    said = js('return navigator.language;')
    if said != language:
        raise Failure('the browser says its language is %r, not %r' % (said, language))
    field = lambda caption: js("var f = Array.from(document.querySelectorAll('input[type=text], [role=spinbutton]'))"
                               ".find(e => e.getAttribute('aria-label') === arguments[0]);"
                               "return f.tagName === 'INPUT' ? f.value : f.textContent;", caption)
    button = lambda caption: js("return Array.from(document.querySelectorAll('button')).find(b => "
                                "b.textContent === arguments[0] || b.getAttribute('aria-label') === arguments[0]);",
                                caption)
    directions = js("var w = document.getElementById('velmora-window');"
                    "return [document.documentElement.dir, getComputedStyle(w).direction,"
                    " getComputedStyle(document.querySelector('input[type=range]')).direction];")
    if directions[1:] != ['ltr', 'ltr']:
        raise Failure('the window is laid out %s (the slider %s), not left to right' % (directions[1], directions[2]))
    # The keyboard lesson: the slider has the focus when the window opens.
    ActionChains(driver).send_keys(*([Keys.ARROW_RIGHT] * 40)).perform()
    wait_for(lambda: field('ボールを置く地点') == '40', 5, 'the mark 40 after Right x40 (read %r)' % field('ボールを置く地点'))
    for _ in range(19):
        ActionChains(driver).move_to_element(button('増やす')).click().perform()
    wait_for(lambda: field('タイマーのセット') == '2', 5, 'the time 2')
    ActionChains(driver).move_to_element(button('実験スタート')).click().perform()
    wait_for(lambda: field('タイマーのセット') != '2', 3, 'the run to start')
    wait_for(lambda: field('タイマーのセット') == '2', 12, 'the end of the run')
    ActionChains(driver).move_to_element(button('減らす')).click().perform()
    wanted = '1' + separator + '9'
    wait_for(lambda: field('タイマーのセット') == wanted, 5,
             'the time field to read %r (it reads %r)' % (wanted, field('タイマーのセット')))
    return 'left to right, position 40, time %s' % wanted


def main():
    url = 'file://' + os.path.abspath(sys.argv[1])
    failures = 0
    for language, separator in LANGUAGES:
        profile = tempfile.mkdtemp(prefix='velmora-chromium-')
        driver = chromium_driver(profile, language=language)
        try:
            print('ok   %-6s %s' % (language, lesson(driver, url, language, separator)), flush=True)
        except Failure as failure:
            print('FAIL %-6s %s' % (language, failure), flush=True)
            failures += 1
        finally:
            driver.quit()
            shutil.rmtree(profile, ignore_errors=True)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
