#!/usr/bin/python3
"""Moves the page's module to the top of the page, where it compiles while
the browser reads the rest:

    early_module.py PAGE.html

Emscripten writes the module as a base64 data: address inside the page's
script, at the end of the page: the browser's script engine then reads
the whole module once more as a string, and the compilation starts only
after everything else has been read. This rewrites the linked page in place:
the module goes into an inert <script type="application/octet-stream"
id="velmora-module"> at the top of the head, a short script after it
decodes it and starts its asynchronous compilation (the promise
velmoraModule), and the runtime's own address is left empty (page.js
instantiates the compiled module through Module.instantiateWasm).

A page that holds no module in its script (already rewritten) is left as
it is, so a second run changes nothing.
"""

import re
import sys

PREFIX = 'data:application/octet-stream;base64,'
# The head's first lines that must stay before any script: the charset and
# the policy that allows the inline scripts.
ANCHOR = re.compile(r'<meta http-equiv="Content-Security-Policy"[^>]*>\n')
EARLY = '''<script type="application/octet-stream" id="velmora-module">%s</script>
<script>
  // The module, decoded in one pass and compiled off the page's thread while
  // the browser reads the style, the face and the script below.
  var velmoraModule = (function () {
    var holder = document.getElementById('velmora-module'), text = holder.textContent;
    holder.remove();
    var bytes;
    if (Uint8Array.fromBase64) {
      bytes = Uint8Array.fromBase64(text);
    } else {
      var binary = atob(text), n = binary.length;
      bytes = new Uint8Array(n);
      for (var i = 0; i < n; ++i) bytes[i] = binary.charCodeAt(i);
    }
    return WebAssembly.compile(bytes);
  })();
</script>
'''


def main():
    path = sys.argv[1]
    with open(path, encoding='utf-8') as f:
        text = f.read()
    found = re.search(r'"' + re.escape(PREFIX) + r'([A-Za-z0-9+/=]+)"', text)
    if not found:
        return 0
    anchor = ANCHOR.search(text)
    if not anchor or anchor.start() > found.start():
        sys.exit('early_module.py: no policy line before the module in ' + path)
    text = text[:found.start()] + '""' + text[found.end():]
    text = text[:anchor.end()] + EARLY % found.group(1) + text[anchor.end():]
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)
    return 0


if __name__ == '__main__':
    sys.exit(main())
