#!/usr/bin/python3
"""The page as a folder for any web server, installable and kept for offline
use:

    site.py --page velmora.html --icon velmora-256.png --convert /usr/bin/convert --out DIR

DIR/index.html is the page, with the links that only a served copy uses: the
web app manifest (the Japanese name, the icons), the home-screen icon of an
iPad, and the service worker that keeps the folder's files once loaded.
The worker's cache is named after a digest of the files, so a new build
replaces the old one on the next visit with a network. The single file
(velmora.html) stays as it is: it links none of these, and from file:// the
page registers no worker.

Two runs on the same inputs write the same bytes.
"""

import argparse
import hashlib
import json
import os
import subprocess
import sys

NAME = 'Velmora 斜面を転がるビー玉'
SHORT_NAME = 'Velmora'
DESCRIPTION = '斜面にビー玉を転がし、２秒で下まで転がる地点を探す理科の教材'
BACKGROUND = '#3a6ea5'

# The served copy's additions: its links, and a policy that also allows
# the folder's own manifest, icons and worker.
POLICY = ("img-src data:; font-src data:; connect-src data:",
          "img-src data: 'self'; font-src data:; connect-src data:; manifest-src 'self'; worker-src 'self'")
LINKS = ('<link rel="manifest" href="manifest.webmanifest">\n'
         '<link rel="apple-touch-icon" href="apple-touch-icon.png">\n'
         '<meta name="apple-mobile-web-app-capable" content="yes">\n'
         '<meta name="mobile-web-app-capable" content="yes">\n'
         '<meta name="apple-mobile-web-app-title" content="Velmora">\n'
         '<meta name="theme-color" content="%s">\n'
         '<meta name="velmora-worker" content="sw.js">\n' % BACKGROUND)

WORKER = """// Keeps the lesson's files for use without a network. The cache's name
// changes with every build, so a new build replaces the old one.
'use strict';
var CACHE = 'velmora-%(version)s';
var FILES = %(files)s;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); })
                  .then(function () { return self.skipWaiting(); }));
});
self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf('velmora-') === 0 && n !== CACHE; })
                       .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});
// The kept copy first: the page is one file and changes only with a build.
self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(event.request, {ignoreSearch: true}).then(function (hit) {
      return hit || fetch(event.request);
    });
  }));
});
"""


def icon(convert, source, out, size, opaque):
    args = [convert, source, '-filter', 'Lanczos', '-resize', '%dx%d' % (size, size)]
    if opaque:  # a home screen shows transparency as black
        args += ['-background', 'white', '-alpha', 'remove', '-alpha', 'off']
    args += ['-strip', '-define', 'png:exclude-chunks=date,time', ('PNG24:' if opaque else 'PNG32:') + out]
    subprocess.run(args, check=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--page', required=True)
    parser.add_argument('--icon', required=True)
    parser.add_argument('--convert', required=True)
    parser.add_argument('--out', required=True)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    with open(args.page, encoding='utf-8') as f:
        page = f.read()
    for old in (POLICY[0], '<title>'):
        if page.count(old) != 1:
            sys.exit('site.py: the page has no single %r' % old)
    page = page.replace(POLICY[0], POLICY[1]).replace('<title>', LINKS + '<title>')
    with open(os.path.join(args.out, 'index.html'), 'w', encoding='utf-8') as f:
        f.write(page)

    icons = [('icon-192.png', 192, False), ('icon-512.png', 512, False), ('apple-touch-icon.png', 180, True)]
    for name, size, opaque in icons:
        icon(args.convert, args.icon, os.path.join(args.out, name), size, opaque)
    manifest = {
        'name': NAME, 'short_name': SHORT_NAME, 'description': DESCRIPTION, 'lang': 'ja',
        'start_url': './', 'scope': './', 'display': 'standalone',
        'background_color': BACKGROUND, 'theme_color': BACKGROUND,
        'icons': [{'src': name, 'sizes': '%dx%d' % (size, size), 'type': 'image/png'} for name, size, _ in icons[:2]],
    }
    with open(os.path.join(args.out, 'manifest.webmanifest'), 'w', encoding='utf-8') as f:
        json.dump(manifest, f, ensure_ascii=False, indent=2)
        f.write('\n')

    files = ['./', 'index.html', 'manifest.webmanifest'] + [name for name, _, _ in icons]
    digest = hashlib.sha256()
    for name in files[1:]:
        with open(os.path.join(args.out, name), 'rb') as f:
            digest.update(f.read())
    with open(os.path.join(args.out, 'sw.js'), 'w', encoding='utf-8') as f:
        f.write(WORKER % {'version': digest.hexdigest()[:16], 'files': json.dumps(files)})


if __name__ == '__main__':
    main()
