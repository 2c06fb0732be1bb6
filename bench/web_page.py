#!/usr/bin/python3
"""Figures of the web page, each beside a baseline measured in the same run.

    web_page.py BUILD_WEB [RUNS [ROUNDS]]

Prints table rows for bench/run_all.sh (ROW, then tab-separated cells):
  - the file's size against the aim of 1.5 MB, and what each part weighs
    (the module, the script, the window's face, the style);
  - the time from navigation to the first picture in headless Chromium,
    against a baseline page of the same size that only draws one 841 x 337
    canvas from a minimal module, the two pages alternated (medians), and
    of that the time from the module being ready to the first picture;
  - the CPU time of a 10 s run: the page's main thread (Chromium's own
    count of its tasks) against the floor page's 100 ticks, the two
    alternated ROUNDS times (medians), and all of the browser's processes
    for reading, beside the same 10 s with the page idle.
"""

import base64
import math
import os
import shutil
import statistics
import sys
import tempfile
import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.by import By

# The browser as the page's tests start it.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'web'))
from chromium import chromium_driver  # noqa: E402

FINISHED = '実験終了しました。結果はどうでしたか？  ※記録用紙に記入しておきましょう。'


def row(*cells):
    print('ROW\t' + '\t'.join(str(c) for c in cells), flush=True)


def pooled(ratios):
    """The median of the pairs' ratios and its 95 % interval: the k-th
    smallest and the k-th largest ratio, k from the binomial distribution
    (nothing assumed of the spread)."""
    values = sorted(ratios)
    n = len(values)
    k, below = 0, 0.0  # P(X < k+1) for X ~ Bin(n, 1/2), while <= 0.025
    while k < n:
        below += math.comb(n, k) / 2 ** n
        if below > 0.025:
            break
        k += 1
    median = statistics.median(values)
    if k == 0:
        return median, '%.3f (%d pairs, too few for an interval)' % (median, n)
    return median, '%.3f (95 %% %.3f-%.3f, %d pairs)' % (median, values[k - 1], values[n - k], n)


def padded_baseline(baseline, size, directory):
    """The baseline page, padded with encoded bytes to the page's size."""
    with open(baseline, encoding='utf-8') as f:
        text = f.read()
    missing = size - len(text.encode('utf-8'))
    padding = base64.b64encode(os.urandom(max(0, missing) * 3 // 4 + 3)).decode()[:max(0, missing)]
    padding = padding[:len(padding) // 4 * 4]
    text = text.replace('<script type="application/octet-stream" id="padding"></script>',
                        '<script type="application/octet-stream" id="padding">' + padding + '</script>')
    path = os.path.join(directory, 'baseline-padded.html')
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)
    return path


def first_picture(driver, path, marks=None):
    """The first picture's time after navigation; marks (a dict) gets the
    page's other marks by name."""
    driver.get('about:blank')
    driver.get('file://' + path)
    end = time.monotonic() + 20
    while time.monotonic() < end:
        found = driver.execute_script(
            "var out = {}; performance.getEntriesByType('mark').forEach(function (m) { out[m.name] = m.startTime; });"
            "return out;")
        if 'velmora-first-picture' in found:
            if marks is not None:
                marks.update(found)
            return found['velmora-first-picture']
        time.sleep(0.01)
    raise RuntimeError('no first picture in ' + path)


def parts(page):
    """The page's parts in bytes as the file holds them: the module (base64),
    the window's face (base64), the rest of the script, the rest of the style."""
    import re
    with open(page, encoding='utf-8') as f:
        text = f.read()
    face = re.search(r'url\(data:font/woff2;base64,([A-Za-z0-9+/=]+)\)', text)
    # At the top of the page (tools/web/early_module.py), or as the runtime's
    # own data: address.
    module = (re.search(r'<script type="application/octet-stream" id="velmora-module">([A-Za-z0-9+/=]+)</script>', text)
              or re.search(r'data:application/octet-stream;base64,([A-Za-z0-9+/=]+)', text))
    style = sum(len(s.encode()) for s in re.findall(r'<style>(.*?)</style>', text, re.S))
    script = sum(len(s.encode()) for s in re.findall(r'<script[^>]*>(.*?)</script>', text, re.S))
    face_size = len(face.group(1)) if face else 0
    module_size = len(module.group(1)) if module else 0
    return {'module': module_size, 'script': script - module_size, 'face': face_size, 'style': style - face_size}


def cpu_of_processes(root_pid, renderers_only=False):
    """User + system CPU seconds of a process and all its descendants; with
    renderers_only, of the renderer processes (the pages' own) among them,
    so that other browsers on the machine are not counted."""
    children = {}
    for pid in os.listdir('/proc'):
        if not pid.isdigit():
            continue
        try:
            with open('/proc/%s/stat' % pid) as f:
                fields = f.read().rsplit(')', 1)[1].split()
            counted = True
            if renderers_only:
                with open('/proc/%s/cmdline' % pid, 'rb') as f:
                    counted = b'--type=renderer' in f.read()
            children.setdefault(int(fields[1]), []).append((int(pid), int(fields[11]) + int(fields[12]), counted))
        except (OSError, IndexError, ValueError):
            pass
    total, stack = 0, [root_pid]
    while stack:
        for pid, ticks, counted in children.get(stack.pop(), []):
            total += ticks if counted else 0
            stack.append(pid)
    return total / os.sysconf('SC_CLK_TCK')


def renderer_seconds(root_pid):
    return cpu_of_processes(root_pid, renderers_only=True)


# Where the page's last run left the pointer, in the viewport's pixels.
pointer_at = (640, 512)


def task_seconds(driver):
    metrics = driver.execute_cdp_cmd('Performance.getMetrics', {})['metrics']
    return {m['name']: m['value'] for m in metrics}['TaskDuration']


def open_run(driver, page):
    """The page, set for a 10 s run: 99 presses of the upper arrow from 0.1."""
    driver.get('file://' + page)
    time.sleep(0.5)
    up = driver.execute_script("return document.querySelector('button[aria-label=\"増やす\"]');")
    for _ in range(99):
        ActionChains(driver).move_to_element(up).click().perform()


def page_run(driver, chromium):
    """The page's 10 s run from its start: main thread seconds, wall seconds,
    all of the browser's CPU seconds."""
    driver.execute_cdp_cmd('Performance.enable', {})
    time.sleep(0.5)
    start = driver.execute_script(
        "return Array.from(document.querySelectorAll('button')).find(b => b.textContent === '実験スタート');")
    global pointer_at
    pointer_at = driver.execute_script(
        "const r = arguments[0].getBoundingClientRect(); return [Math.floor(r.left + r.width / 2), Math.floor(r.top + r.height / 2)];",
        start)
    task0, cpu0, wall0 = task_seconds(driver), cpu_of_processes(chromium), time.monotonic()
    renderer0 = renderer_seconds(chromium)
    start.click()
    # No look at the page while it runs: every look is a task of its own.
    time.sleep(10.05)
    while driver.execute_script("return document.querySelector('[role=status]').textContent;") != FINISHED:
        time.sleep(0.01)
        if time.monotonic() - wall0 > 30:
            raise RuntimeError('the 10 s run did not end')
    return (task_seconds(driver) - task0, time.monotonic() - wall0, cpu_of_processes(chromium) - cpu0,
            renderer_seconds(chromium) - renderer0)


def throttled_run(driver, page):
    """A 2 s run with the browser's CPU throttled 4 times: the wall time from
    the click on the start button to the closing message, and how often the
    time field showed a new text."""
    driver.get('file://' + page)
    time.sleep(0.5)
    up = driver.execute_script("return document.querySelector('button[aria-label=\"増やす\"]');")
    for _ in range(19):
        ActionChains(driver).move_to_element(up).click().perform()
    start = driver.execute_script(
        "return Array.from(document.querySelectorAll('button')).find(b => b.textContent === '実験スタート');")
    driver.execute_script("""
        const field = document.querySelector('[role=spinbutton]');
        const status = document.querySelector('[role=status]');
        window.velmoraChanges = 0;
        let shown = field.textContent;
        new MutationObserver(() => {
          if (field.textContent !== shown) { shown = field.textContent; window.velmoraChanges++; }
        }).observe(field, {subtree: true, characterData: true, childList: true});
        new MutationObserver(() => {
          if (status.textContent === arguments[1] && !window.velmoraEnd) window.velmoraEnd = performance.now();
        }).observe(status, {subtree: true, characterData: true, childList: true});
        arguments[0].addEventListener('click', () => { window.velmoraStart = performance.now(); }, {capture: true});
        """, start, FINISHED)
    driver.execute_cdp_cmd('Emulation.setCPUThrottlingRate', {'rate': 4})
    try:
        start.click()
        deadline = time.monotonic() + 30
        while not driver.execute_script('return !!window.velmoraEnd;'):
            if time.monotonic() > deadline:
                raise RuntimeError('the throttled 2 s run did not end')
            time.sleep(0.05)
        wall, changes = driver.execute_script(
            'return [window.velmoraEnd - window.velmoraStart, window.velmoraChanges];')
    finally:
        driver.execute_cdp_cmd('Emulation.setCPUThrottlingRate', {'rate': 1})
    return wall, changes


def floor_run(driver, baseline):
    """The floor: the baseline page's 100 ticks that change a field and a
    ball-sized box, without a module, on the same browser."""
    driver.get('file://' + baseline)
    time.sleep(0.5)
    # The pointer rests where the page's run left it (on the start button),
    # as it does over the page: a browser looks again at what is under the
    # pointer after each layout of a page that has it.
    actions = ActionBuilder(driver)
    actions.pointer_action.move_to_location(*pointer_at)
    actions.perform()
    driver.execute_cdp_cmd('Performance.enable', {})
    floor0, floor_wall0 = task_seconds(driver), time.monotonic()
    renderer0 = renderer_seconds(driver.service.process.pid)
    driver.execute_script('velmoraFloorRun();')
    time.sleep(10.05)
    while not driver.execute_script('return !!window.velmoraFloorDone;'):
        time.sleep(0.01)
    return task_seconds(driver) - floor0, time.monotonic() - floor_wall0, renderer_seconds(driver.service.process.pid) - renderer0


def main():
    build = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    page = os.path.abspath(os.path.join(build, 'velmora.html'))
    size = os.path.getsize(page)
    row('Web page: size of velmora.html', '%.0f KiB' % (size / 1024), '1536 KiB aim', '%.2f' % (size / 1536 / 1024),
        '<= 1.5 MB', 'yes' if size <= 1.5 * 1024 * 1024 else 'no')
    p = parts(page)
    row('  of which module / script / window\'s face / style', ' / '.join('%.0f' % (p[k] / 1024) for k in
                                                                     ('module', 'script', 'face', 'style')) + ' KiB',
        '%.0f KiB in all' % (size / 1024), '-', '(for reading)', '-')

    profile = tempfile.mkdtemp(prefix='velmora-bench-')
    driver = chromium_driver(profile)
    try:
        baseline = padded_baseline(os.path.join(build, 'velmora-baseline.html'), size, profile)
        first_picture(driver, page)  # warm the browser up once
        ours, theirs, ready, face = [], [], [], []
        for _ in range(runs):
            marks = {}
            ours.append(first_picture(driver, page, marks))
            theirs.append(first_picture(driver, baseline))
            ready.append(marks['velmora-first-picture'] - marks.get('velmora-module-ready', 0))
            face.append(marks.get('velmora-face-ready', 0))
        a, b = statistics.median(ours), statistics.median(theirs)
        ratio, text = pooled([o / t for o, t in zip(ours, theirs)])
        row('Web page: navigation to first picture, against the floor page (pairs, alternated)', '%.1f ms' % a,
            '%.1f ms floor page' % b, text, '<= 1.15 x floor page', 'yes' if ratio <= 1.15 else 'no')
        row('  of which module ready to first picture', '%.1f ms' % statistics.median(ready),
            'face loaded at %.1f ms' % statistics.median(face), '-', '(for reading)', '-')
        print('NOTE\tweb first picture, ms: page %s; baseline %s' % (
            ' '.join('%.0f' % v for v in ours), ' '.join('%.0f' % v for v in theirs)))
        # The same on a slow device: the browser's CPU throttled 4 times.
        driver.execute_cdp_cmd('Emulation.setCPUThrottlingRate', {'rate': 4})
        slow_ours, slow_theirs = [], []
        for _ in range(runs):
            slow_ours.append(first_picture(driver, page))
            slow_theirs.append(first_picture(driver, baseline))
        driver.execute_cdp_cmd('Emulation.setCPUThrottlingRate', {'rate': 1})
        ratio, text = pooled([o / t for o, t in zip(slow_ours, slow_theirs)])
        row('  same, the CPU throttled 4 x (pairs, alternated)', '%.1f ms' % statistics.median(slow_ours),
            '%.1f ms floor page' % statistics.median(slow_theirs), text, '<= 1.25 x floor page',
            'yes' if ratio <= 1.25 else 'no')

        wall, changes = throttled_run(driver, page)
        row('Web page: a 2 s run with the CPU throttled 4 x, click to closing message', '%.0f ms, %d texts' % (
            wall, changes), '2000 ms, 20 texts', '%.3f' % (wall / 2000), 'within 2000 ms +- 100, 20 texts',
            'yes' if abs(wall - 2000) <= 100 and changes == 20 else 'no')

        # The idle page's 10 s, then 10 s runs of the page and of the floor,
        # alternated, each figure the median of the rounds.
        open_run(driver, page)
        driver.execute_cdp_cmd('Performance.enable', {})
        chromium = driver.service.process.pid
        time.sleep(1)
        idle_task, idle_cpu, idle_start = task_seconds(driver), cpu_of_processes(chromium), time.monotonic()
        time.sleep(10)
        idle_task = task_seconds(driver) - idle_task
        idle_cpu = cpu_of_processes(chromium) - idle_cpu
        idle_wall = time.monotonic() - idle_start
        runs_of_page, runs_of_floor = [], []
        for n in range(rounds):
            if n:
                open_run(driver, page)
            runs_of_page.append(page_run(driver, chromium))
            runs_of_floor.append(floor_run(driver, baseline))
        task, wall, cpu, renderer = (statistics.median(r[i] for r in runs_of_page) for i in range(4))
        floor, floor_wall, floor_renderer = (statistics.median(r[i] for r in runs_of_floor) for i in range(3))
        print('NOTE\tweb 10 s runs, page main thread ms: page %s; floor %s' % (
            ' '.join('%.0f' % (r[0] * 1000) for r in runs_of_page),
            ' '.join('%.0f' % (r[0] * 1000) for r in runs_of_floor)))
        share = task / wall * 100
        row('Web page: CPU of a 10 s run, page main thread (median of %d, alternated)' % rounds,
            '%.0f ms (%.2f ms/tick)' % (task * 1000, task * 10),
            '%.0f ms wall' % (wall * 1000), '%.2f %%' % share, '< 2 % of one core', 'yes' if share < 2 else 'no')
        ratio, text = pooled([p[0] / f[0] for p, f in zip(runs_of_page, runs_of_floor)])
        row('  same, against a page that changes a field and a box per tick', '%.0f ms' % (task * 1000),
            '%.0f ms floor (%.2f %%)' % (floor * 1000, floor / floor_wall * 100), text,
            '<= 1.25 x floor', 'yes' if ratio <= 1.25 else 'no')
        ratio, text = pooled([p[3] / f[2] for p, f in zip(runs_of_page, runs_of_floor) if f[2] > 0])
        row('Web page: renderer CPU of a 10 s run, against the floor page (pairs, alternated)',
            '%.0f ms (%.2f ms/tick)' % (renderer * 1000, renderer * 10), '%.0f ms floor' % (floor_renderer * 1000),
            text, '<= 1.15 x floor', 'yes' if ratio <= 1.15 else 'no')
        row('  same, all browser processes', '%.0f ms' % (cpu * 1000),
            '%.0f ms idle for %.0f s' % (idle_cpu * 1000, idle_wall), '%.2f %%' % (cpu / wall * 100),
            '(for reading)', '-')
        print('NOTE\tweb idle 10 s: page main thread %.0f ms, all browser processes %.0f ms' % (
            idle_task * 1000, idle_cpu * 1000))
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)
    return 0


if __name__ == '__main__':
    sys.exit(main())
