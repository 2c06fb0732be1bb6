"""Headless Chromium through chromedriver, as the page's tests and the web
bench start it.

    from chromium import chromium_driver
    driver = chromium_driver(profile)   # a fresh profile directory per browser

The browser is VELMORA_CHROMIUM when it is set, otherwise Debian's
/usr/bin/chromium; the driver is VELMORA_CHROMEDRIVER when it is set (the
build finds one that matches the browser), otherwise Debian's
/usr/bin/chromedriver. Neither is taken from the order of PATH, where a
command of the same name may be something else.
"""

import os

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

# A quiet browser of a fixed size, in Japanese, that asks nothing of the
# network on its own.
FLAGS = ('--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--window-size=1280,1024', '--lang=ja')


def chromedriver_path():
    return os.environ.get('VELMORA_CHROMEDRIVER') or '/usr/bin/chromedriver'


def chromium_path():
    return os.environ.get('VELMORA_CHROMIUM') or '/usr/bin/chromium'


def chromium_driver(profile, capabilities=None, language=None, prefs=None):
    """A driven Chromium with its profile in the given directory; capabilities
    (name: value) are set on its options; language (e.g. 'ar-EG') replaces
    the Japanese of FLAGS, for the browser and the pages it asks for; prefs
    are the profile's preferences (a zoom level, a minimum font size)."""
    options = webdriver.ChromeOptions()
    options.binary_location = chromium_path()
    for flag in FLAGS + ('--user-data-dir=' + profile,):
        options.add_argument('--lang=' + language if language and flag.startswith('--lang=') else flag)
    prefs = dict(prefs or {})
    if language:
        prefs['intl.accept_languages'] = language
    if prefs:
        options.add_experimental_option('prefs', prefs)
    if os.geteuid() == 0:
        options.add_argument('--no-sandbox')  # Chromium's sandbox refuses to run as root
    for name, value in (capabilities or {}).items():
        options.set_capability(name, value)
    return webdriver.Chrome(service=Service(executable_path=chromedriver_path()), options=options)
