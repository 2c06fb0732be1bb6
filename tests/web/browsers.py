"""The three engines that pupils' devices bring, driven alike:

    browser = open_browser('chromium' | 'firefox' | 'webkit', work_dir)
    browser.get(url); browser.js(script, *args); browser.actions([...])
    browser.viewport(width, height); browser.screenshot(path); browser.errors()

Chromium through chromedriver (Debian's chromium-driver), Firefox ESR through
its own Marionette protocol (no geckodriver: a socket and JSON), WebKitGTK
through WebKitWebDriver (Debian's webkit2gtk-driver) on an Xvfb of its own.
Input is W3C WebDriver actions, which every engine turns into trusted
events of its own. The fonts are the ones the environment's FONTCONFIG_FILE
names, as every engine's processes inherit it.
"""

import base64
import functools
import http.server
import json
import os
import shutil
import socket
import subprocess
import tempfile
import threading
import time

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.remote.command import Command

ELEMENT_KEY = 'element-6066-11e4-a52e-4f735466cecf'
MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser'

# Errors that the page collects itself from the moment the harness installs
# the collector: uncaught exceptions, rejected promises, console.error and
# refused requests of the page's policy.
COLLECTOR = """
if (!window.__velmoraErrors) {
  window.__velmoraErrors = [];
  var note = function (text) { window.__velmoraErrors.push(String(text)); };
  window.addEventListener('error', function (e) { note('error: ' + e.message); });
  window.addEventListener('unhandledrejection', function (e) { note('rejection: ' + e.reason); });
  document.addEventListener('securitypolicyviolation', function (e) {
    note('policy: ' + e.violatedDirective + ' ' + e.blockedURI); });
  var original = console.error;
  console.error = function () { note('console.error: ' + Array.prototype.join.call(arguments, ' '));
                                return original.apply(console, arguments); };
}
"""


def serve(directory):
    """Serves a folder on 127.0.0.1 at a free port from a thread of its own;
    returns the server and the list of the paths it has been asked for."""
    asked = []

    class Handler(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *a):
            pass

        def send_head(self):
            asked.append(self.path)
            return super().send_head()

    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), functools.partial(Handler, directory=directory))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, asked


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


class Browser:
    name = ''

    def get(self, url):
        raise NotImplementedError

    def js(self, script, *args):
        raise NotImplementedError

    def actions(self, sources):
        raise NotImplementedError

    def screenshot_png(self):
        raise NotImplementedError

    def set_window(self, width, height):
        raise NotImplementedError

    def engine_errors(self):
        return []

    def frame(self, element):
        """Scripts and reads go into the frame of this iframe element from
        now on (None: back to the top page)."""
        raise NotImplementedError

    def zoom(self, full=1, text=1):
        """The browser's zoom of the page and its text-only zoom, as a pupil
        sets them on the open page; False where the engine cannot."""
        return False

    def close(self):
        pass

    # -- shared --------------------------------------------------------------

    def collect_errors(self):
        self.js(COLLECTOR)

    def errors(self):
        return (self.js('return window.__velmoraErrors || [];') or []) + self.engine_errors()

    def viewport(self, width, height):
        """Resizes the window until its viewport is width x height (or as
        near as the engine allows); returns the viewport's size."""
        self.set_window(width, height)
        for _ in range(3):
            inner = self.js('return [document.documentElement.clientWidth, window.innerHeight];')
            if inner == [width, height]:
                break
            self.set_window(self.window[0] + width - inner[0], self.window[1] + height - inner[1])
            time.sleep(0.2)
        time.sleep(0.2)
        return self.js('return [document.documentElement.clientWidth, document.documentElement.clientHeight];')

    def screenshot(self, path):
        with open(path, 'wb') as f:
            f.write(self.screenshot_png())

    def keys(self, *keys):
        ups = []
        for key in keys:
            ups += [{'type': 'keyDown', 'value': key}, {'type': 'keyUp', 'value': key}]
        self.actions([{'type': 'key', 'id': 'keyboard', 'actions': ups}])

    def pointer(self, kind, steps):
        self.actions([{'type': 'pointer', 'id': kind, 'parameters': {'pointerType': kind}, 'actions': steps}])

    def chord(self, modifier, key):
        """A key with a modifier held: Shift+Tab."""
        self.actions([{'type': 'key', 'id': 'keyboard', 'actions': [
            {'type': 'keyDown', 'value': modifier}, {'type': 'keyDown', 'value': key},
            {'type': 'keyUp', 'value': key}, {'type': 'keyUp', 'value': modifier}]}])

    def click(self, x, y, count=1, button=0):
        steps = [{'type': 'pointerMove', 'x': int(x), 'y': int(y), 'origin': 'viewport', 'duration': 0}]
        for _ in range(count):
            steps += [{'type': 'pointerDown', 'button': button}, {'type': 'pointerUp', 'button': button}]
        self.pointer('mouse', steps)

    def touch_drag(self, points):
        """A finger down at the first point, moved through the others, lifted
        at the last."""
        steps = [{'type': 'pointerMove', 'x': int(points[0][0]), 'y': int(points[0][1]), 'origin': 'viewport',
                  'duration': 0}, {'type': 'pointerDown', 'button': 0}]
        steps += [{'type': 'pointerMove', 'x': int(x), 'y': int(y), 'origin': 'viewport', 'duration': 20}
                  for x, y in points[1:]]
        self.pointer('touch', steps + [{'type': 'pointerUp', 'button': 0}])

    def device_ratio(self, ratio):
        """The device pixels to a CSS pixel, at a viewport of 1280 x 1024;
        False where the engine cannot change it while it runs."""
        return False

    def drag(self, x0, y0, x1, y1):
        self.pointer('mouse', [{'type': 'pointerMove', 'x': int(x0), 'y': int(y0), 'origin': 'viewport', 'duration': 0},
                               {'type': 'pointerDown', 'button': 0},
                               {'type': 'pointerMove', 'x': int(x1), 'y': int(y1), 'origin': 'viewport', 'duration': 100},
                               {'type': 'pointerUp', 'button': 0}])

    def long_press(self, x, y, ms):
        self.pointer('touch', [{'type': 'pointerMove', 'x': int(x), 'y': int(y), 'origin': 'viewport', 'duration': 0},
                               {'type': 'pointerDown', 'button': 0}, {'type': 'pause', 'duration': ms},
                               {'type': 'pointerUp', 'button': 0}])


class SeleniumBrowser(Browser):
    def get(self, url):
        self.driver.get(url)

    def frame(self, element):
        if element is None:
            self.driver.switch_to.default_content()
        else:
            self.driver.switch_to.frame(element)

    def role_and_name(self, element):
        """The role and the accessible name that the engine computes."""
        return element.aria_role, element.accessible_name

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def actions(self, sources):
        self.driver.execute(Command.W3C_ACTIONS, {'actions': sources})
        self.driver.execute(Command.W3C_CLEAR_ACTIONS, {})

    def screenshot_png(self):
        return self.driver.get_screenshot_as_png()

    def set_window(self, width, height):
        self.window = (width, height)
        self.driver.set_window_size(width, height)

    def close(self):
        try:
            self.driver.quit()
        except WebDriverException:
            pass


class Chromium(SeleniumBrowser):
    name = 'chromium'

    def __init__(self, work, prefs=None):
        from chromium import chromium_driver
        self.profile = tempfile.mkdtemp(prefix='velmora-chromium-', dir=work)
        self.driver = chromium_driver(self.profile, {'goog:loggingPrefs': {'browser': 'ALL'}}, prefs=prefs)

    def viewport(self, width, height):
        # The viewport itself, as a device of that size has it.
        self.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                                    {'width': width, 'height': height, 'deviceScaleFactor': 1, 'mobile': False})
        time.sleep(0.3)
        return self.js('return [document.documentElement.clientWidth, document.documentElement.clientHeight];')

    def touch_drag(self, points):
        # chromedriver's touch actions end as mouse events; the DevTools
        # protocol sends real touches.
        touch = lambda kind, points: self.driver.execute_cdp_cmd('Input.dispatchTouchEvent',
                                                                 {'type': kind, 'touchPoints': points})
        touch('touchStart', [{'x': points[0][0], 'y': points[0][1]}])
        for x, y in points[1:]:
            touch('touchMove', [{'x': x, 'y': y}])
        touch('touchEnd', [])

    def device_ratio(self, ratio):
        self.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                                    {'width': 1280, 'height': 1024, 'deviceScaleFactor': ratio, 'mobile': False})
        time.sleep(0.3)
        return True

    def screenshot_png(self):
        # The DevTools capture is in device pixels at any emulated ratio.
        return base64.b64decode(self.driver.execute_cdp_cmd('Page.captureScreenshot', {'format': 'png'})['data'])

    def long_press(self, x, y, ms):
        # chromedriver's touch actions end as mouse events; the DevTools
        # protocol sends real touches.
        touch = lambda kind, points: self.driver.execute_cdp_cmd('Input.dispatchTouchEvent',
                                                                 {'type': kind, 'touchPoints': points})
        touch('touchStart', [{'x': x, 'y': y}])
        time.sleep(ms / 1000)
        touch('touchEnd', [])

    def engine_errors(self):
        try:
            return [e['message'] for e in self.driver.get_log('browser') if e.get('level') == 'SEVERE']
        except WebDriverException:
            return []


class WebKit(SeleniumBrowser):
    name = 'webkit'

    def __init__(self, work, ratio=1):
        from selenium.webdriver.webkitgtk.options import Options
        self.xvfb = subprocess.Popen(['/usr/bin/Xvfb', '-displayfd', '1', '-screen', '0', '1920x1200x24', '-nolisten', 'tcp'],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        display = self.xvfb.stdout.readline().decode().strip()
        # The device's pixel ratio is GTK's scale, fixed for the browser's run.
        env = dict(os.environ, DISPLAY=':' + display, GDK_SCALE=str(ratio))
        self.display_env, self.offset = env, None
        port = free_port()
        self.log = open(os.path.join(work, 'webkit.log'), 'w')
        self.service = subprocess.Popen(['/usr/bin/WebKitWebDriver', '--port=%d' % port], env=env,
                                        stdout=self.log, stderr=subprocess.STDOUT)
        options = Options()
        options.binary_location = MINIBROWSER
        options.add_argument('--automation')
        end = time.monotonic() + 10
        while True:
            try:
                self.driver = webdriver.Remote(command_executor='http://127.0.0.1:%d' % port, options=options)
                break
            except Exception:
                if time.monotonic() > end:
                    raise
                time.sleep(0.2)

    # WebKitWebDriver turns touch actions into mouse events, and Xvfb has no
    # touch device: a finger comes as the pointer events that WebKit on an
    # iPad sends for it, dispatched in the page (to the element under the
    # press, which keeps the later ones as a captured pointer would).
    TOUCH = ("var t = window.__velmoraTouch, o = {bubbles: true, cancelable: true, composed: true, pointerId: 1,"
             " pointerType: 'touch', isPrimary: true, clientX: arguments[1], clientY: arguments[2],"
             " button: arguments[0] === 'pointermove' ? -1 : 0, buttons: arguments[0] === 'pointerup' ? 0 : 1};"
             "if (arguments[0] === 'pointerdown') t = window.__velmoraTouch ="
             "  document.elementFromPoint(arguments[1], arguments[2]);"
             "t.dispatchEvent(new PointerEvent(arguments[0], o));")

    def click(self, x, y, count=1, button=0):
        if button == 0:
            return super().click(x, y, count)
        # WebKitWebDriver releases another button as the left one and leaves
        # it held, so that every later click comes as a chord with no
        # pointerdown: such a click is real X input on the browser's Xvfb.
        sx, sy = self.screen_point(x, y)
        # X input is not waited for as a driver's is: the release in the page.
        self.js("if (!window.__velmoraUps) { window.__velmoraUps = 0; document.addEventListener('mouseup',"
                " function () { window.__velmoraUps++; }, true); }")
        before = self.js('return window.__velmoraUps;')
        for _ in range(count):
            self.xdotool('mousemove', str(sx), str(sy), 'click', str({1: 2, 2: 3}.get(button, 1)))
        end = time.monotonic() + 5
        while self.js('return window.__velmoraUps;') < before + count and time.monotonic() < end:
            time.sleep(0.02)
        time.sleep(0.05)

    def xdotool(self, *args):
        subprocess.run(['/usr/bin/xdotool'] + list(args), env=self.display_env, check=True)

    def screen_point(self, x, y):
        """The point of the Xvfb's screen that shows the viewport's (x, y),
        found once by where a real pointer move lands in the page."""
        if self.offset is None:
            self.js("window.__velmoraMove = null; document.addEventListener('mousemove', function (e) {"
                    " window.__velmoraMove = [e.clientX, e.clientY]; }, true);")
            self.xdotool('mousemove', '401', '301')
            self.xdotool('mousemove', '400', '300')
            end = time.monotonic() + 3
            while not self.js('return window.__velmoraMove;') and time.monotonic() < end:
                time.sleep(0.05)
            at = self.js('return window.__velmoraMove;')
            if not at:
                raise WebDriverException('no pointer move reached the page')
            self.offset = (400 - at[0], 300 - at[1])
        return int(round(x + self.offset[0])), int(round(y + self.offset[1]))

    def long_press(self, x, y, ms):
        self.js(self.TOUCH, 'pointerdown', x, y)
        time.sleep(ms / 1000)
        self.js(self.TOUCH, 'pointerup', x, y)

    def touch_drag(self, points):
        self.js(self.TOUCH, 'pointerdown', *points[0])
        for x, y in points[1:]:
            self.js(self.TOUCH, 'pointermove', x, y)
        self.js(self.TOUCH, 'pointerup', *points[-1])

    def close(self):
        super().close()
        for p in (self.service, self.xvfb):
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()


class Firefox(Browser):
    """Firefox ESR through Marionette: length-prefixed JSON on a socket."""
    name = 'firefox'
    PREFS = {
        'marionette.port': 0,
        'devtools.console.stdout.content': True,
        'browser.shell.checkDefaultBrowser': False,
        'datareporting.policy.dataSubmissionEnabled': False,
        'toolkit.telemetry.reportingpolicy.firstRun': False,
        'app.update.disabledForTesting': True,
        'network.connectivity-service.enabled': False,
        'browser.safebrowsing.update.enabled': False,
        'extensions.update.enabled': False,
        'intl.accept_languages': 'ja',
        'browser.startup.page': 0,
    }

    def __init__(self, work):
        self.profile = tempfile.mkdtemp(prefix='velmora-firefox-', dir=work)
        with open(os.path.join(self.profile, 'user.js'), 'w') as f:
            for key, value in self.PREFS.items():
                f.write('user_pref(%s, %s);\n' % (json.dumps(key), json.dumps(value)))
        self.log_path = os.path.join(work, 'firefox.log')
        self.log = open(self.log_path, 'w')
        # (System access lets the harness set the device's pixel ratio.)
        self.process = subprocess.Popen(['/usr/bin/firefox-esr', '--marionette', '-remote-allow-system-access',
                                         '--headless', '--no-remote',
                                         '--profile', self.profile], stdout=self.log, stderr=subprocess.STDOUT)
        port_file = os.path.join(self.profile, 'MarionetteActivePort')
        end = time.monotonic() + 30
        while not (os.path.exists(port_file) and open(port_file).read().strip()):
            if time.monotonic() > end or self.process.poll() is not None:
                raise RuntimeError('Firefox did not open Marionette')
            time.sleep(0.1)
        self.sock = socket.create_connection(('127.0.0.1', int(open(port_file).read())))
        self.buffer, self.id = b'', 0
        self.receive()
        self.command('WebDriver:NewSession', {'capabilities': {'alwaysMatch': {'unhandledPromptBehavior': 'ignore'}}})
        self.log_seen = 0

    def receive(self):
        while b':' not in self.buffer:
            self.buffer += self.sock.recv(65536)
        length, rest = self.buffer.split(b':', 1)
        while len(rest) < int(length):
            rest += self.sock.recv(1 << 20)
        self.buffer = rest[int(length):]
        return json.loads(rest[:int(length)])

    def command(self, name, params=None):
        self.id += 1
        data = json.dumps([0, self.id, name, params or {}]).encode()
        self.sock.sendall(str(len(data)).encode() + b':' + data)
        while True:
            reply = self.receive()
            if reply[0] == 1 and reply[1] == self.id:
                break
        if reply[2]:
            raise WebDriverException('%s: %s' % (name, reply[2].get('message', reply[2])))
        result = reply[3]
        return result.get('value') if isinstance(result, dict) and list(result) == ['value'] else result

    def get(self, url):
        self.command('WebDriver:Navigate', {'url': url})

    def js(self, script, *args):
        wrap = lambda a: {ELEMENT_KEY: a.id} if isinstance(a, MarionetteElement) else a
        value = self.command('WebDriver:ExecuteScript', {'script': script, 'args': [wrap(a) for a in args]})
        return self.unwrap(value)

    def unwrap(self, value):
        if isinstance(value, dict) and ELEMENT_KEY in value:
            return MarionetteElement(value[ELEMENT_KEY])
        if isinstance(value, list):
            return [self.unwrap(v) for v in value]
        return value

    def role_and_name(self, element):
        return (self.command('WebDriver:GetComputedRole', {'id': element.id}),
                self.command('WebDriver:GetComputedLabel', {'id': element.id}))

    def actions(self, sources):
        self.command('WebDriver:PerformActions', {'actions': sources})
        self.command('WebDriver:ReleaseActions')

    def screenshot_png(self):
        return base64.b64decode(self.command('WebDriver:TakeScreenshot', {'full': False}))

    def set_window(self, width, height):
        self.window = (width, height)
        self.command('WebDriver:SetWindowRect', {'width': width, 'height': height})

    def frame(self, element):
        if element is None:
            self.command('WebDriver:SwitchToFrame', {})
        else:
            self.command('WebDriver:SwitchToFrame', {'element': element.id})

    def chrome_js(self, script, *args):
        """A script in the browser's own (chrome) context."""
        self.command('Marionette:SetContext', {'value': 'chrome'})
        try:
            return self.command('WebDriver:ExecuteScript', {'script': script, 'args': list(args)})
        finally:
            self.command('Marionette:SetContext', {'value': 'content'})

    def zoom(self, full=1, text=1):
        self.chrome_js('var c = gBrowser.selectedBrowser.browsingContext; c.fullZoom = arguments[0];'
                       ' c.textZoom = arguments[1];', full, text)
        time.sleep(0.5)
        return True

    def device_ratio(self, ratio):
        # The ratio of a headless Firefox is its preference, set from the
        # browser's own (chrome) context; the window is then sized for a
        # viewport of the same CSS size, as near as the screen allows.
        self.command('Marionette:SetContext', {'value': 'chrome'})
        try:
            self.command('WebDriver:ExecuteScript', {'script': "Services.prefs.setCharPref("
                                                     "'layout.css.devPixelsPerPx', arguments[0]);", 'args': [str(ratio)]})
        finally:
            self.command('Marionette:SetContext', {'value': 'content'})
        # The page sees the new ratio, and its viewport the size asked for
        # (or as near as the screen allows), only once Firefox has laid it
        # out again; on a loaded machine a page opened before that places
        # its window in the old viewport and moves it after.
        end = time.monotonic() + 20
        while self.js('return window.devicePixelRatio;') != ratio:
            if time.monotonic() > end:
                raise RuntimeError('Firefox did not take the device pixel ratio %s' % ratio)
            time.sleep(0.1)
        size = None
        while True:
            before, size = size, self.viewport(1280, 1024)
            if size in ([1280, 1024], before):
                return True
            if time.monotonic() > end:
                raise RuntimeError('the viewport did not settle at the device pixel ratio %s: %s' % (ratio, size))

    def engine_errors(self):
        self.log.flush()
        with open(self.log_path, encoding='utf-8', errors='replace') as f:
            lines = f.read().splitlines()
        # Only what the page's own documents report: their script errors and
        # their policy's refusals (the browser's own parts write console
        # errors here too; the page's are collected in the page).
        return [line for line in lines if line.startswith(('JavaScript error: file:', 'JavaScript error: http://127.0.0.1',
                                                           'Content-Security-Policy'))
                or 'Content Security Policy' in line]

    def close(self):
        try:
            self.command('WebDriver:DeleteSession')
        except Exception:
            pass
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
        shutil.rmtree(self.profile, ignore_errors=True)


class MarionetteElement:
    def __init__(self, id):
        self.id = id

    def __eq__(self, other):
        return isinstance(other, MarionetteElement) and other.id == self.id


ENGINES = {'chromium': Chromium, 'firefox': Firefox, 'webkit': WebKit}

# The fonts of the devices: this machine's (with the IPA fonts), a
# Chromebook's (Noto Sans CJK JP as the only Japanese font, no IPA) and none
# with Japanese at all.
FONT_SETS = {
    'system': None,
    'chromebook': ['/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc',
                   '/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc',
                   '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf',
                   '/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf'],
    'none': ['/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf', '/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf'],
}


def font_config(work, files):
    """A fontconfig file that knows only these font files (None: the
    machine's own configuration)."""
    if files is None:
        return None
    fonts = os.path.join(work, 'fonts')
    os.makedirs(fonts, exist_ok=True)
    for path in files:
        link = os.path.join(fonts, os.path.basename(path))
        if not os.path.exists(link):
            os.symlink(path, link)
    conf = os.path.join(work, 'fonts.conf')
    with open(conf, 'w') as f:
        f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n<fontconfig>\n'
                '  <dir>%s</dir>\n  <cachedir>%s</cachedir>\n'
                '  <alias><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>\n'
                '</fontconfig>\n' % (fonts, os.path.join(work, 'font-cache')))
    return conf


# Chromium's zoom and text settings are its profile's preferences, read
# when it starts: a zoom level is log(zoom) / log(1.2).
def chromium_prefs(full=1, minimum_font=0, default_font=0):
    import math
    prefs = {}
    if default_font:  # Settings -> Appearance -> Font size (Very large: 24)
        prefs['webkit.webprefs.default_font_size'] = default_font
    if full != 1:
        prefs['partition'] = {'default_zoom_level': {'x': math.log(full) / math.log(1.2)}}
    if minimum_font:
        prefs['webkit.webprefs.minimum_font_size'] = minimum_font
    return prefs


def open_browser(engine, work, ratio=1, prefs=None):
    """The browser; at a pixel ratio other than 1 only where the engine fixes
    it for its run (device_ratio sets it in the others); prefs: Chromium's
    preferences at its start (chromium_prefs)."""
    if prefs:
        browser = Chromium(work, prefs)
    else:
        browser = ENGINES[engine](work, ratio) if ratio != 1 else ENGINES[engine](work)
    browser.set_window(1280, 1024)
    return browser
