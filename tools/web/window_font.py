#!/usr/bin/python3
"""The window's face for the page: a subset of the installed IPAPGothic that
holds the characters the window can show, as WOFF2 under a family name of
this program's own, written into the page's shell as a data: URL.

    window_font.py --font ipagp.ttf --shell page.html --out page-shell.html
                   [--woff2 velmora-gothic.woff2] TEXT_SOURCE...

The characters are every printable ASCII character (numbers, separators,
quoted texts in error messages) and every other character that the text
sources hold (the layout, the messages, the page's own texts). The shell's
line `/* the window's face */` becomes the @font-face rule.

The IPA Font License v1.0 makes the subset a Derived Program: it is licensed
under the same terms, and it may not carry the name of the original in its
font or file names (Article 3, 1 (4)). The copyright, trademark and licence
records stay as they are; every name record is this program's own.

Two runs on the same font and sources write the same bytes: no time stamp
is recomputed and the glyph order is the font's.
"""

import argparse
import base64
import io
import sys
import unicodedata

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = 'Velmora Gothic'
POSTSCRIPT = 'VelmoraGothic'
MARKER = "/* the window's face */"
KEPT_NAMES = (0, 5, 7, 13, 14)  # copyright, version, trademark, licence and its address


def characters(sources):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for path in sources:
        with open(path, encoding='utf-8') as f:
            chars.update(c for c in f.read() if ord(c) > 0x7F and unicodedata.category(c)[0] != 'C')
    return ''.join(sorted(chars))


def rename(font):
    table = font['name']
    kept = [n for n in table.names if n.nameID in KEPT_NAMES]
    table.names = kept
    for platform, encoding, language in ((3, 1, 0x409),):
        for name_id, text in ((1, FAMILY), (2, 'Regular'), (3, POSTSCRIPT + ': the texts of the Velmora window'),
                              (4, FAMILY), (6, POSTSCRIPT)):
            table.setName(text, name_id, platform, encoding, language)
    table.names.sort(key=lambda n: (n.platformID, n.platEncID, n.langID, n.nameID))


def woff2(font_path, text):
    options = subset.Options()
    options.flavor = 'woff2'
    options.name_IDs = ['*']
    options.name_languages = ['*']
    options.notdef_outline = True
    options.recalc_timestamp = False
    font = TTFont(font_path, recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    rename(font)
    out = io.BytesIO()
    font.flavor = 'woff2'
    font.save(out, reorderTables=True)
    return out.getvalue()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--font', required=True)
    parser.add_argument('--shell', required=True)
    parser.add_argument('--out', required=True)
    parser.add_argument('--woff2')
    parser.add_argument('sources', nargs='+')
    args = parser.parse_args()
    data = woff2(args.font, characters(args.sources))
    if args.woff2:
        with open(args.woff2, 'wb') as f:
            f.write(data)
    with open(args.shell, encoding='utf-8') as f:
        shell = f.read()
    if shell.count(MARKER) != 1:
        sys.exit('window_font.py: the shell has no single line %r' % MARKER)
    rule = ('@font-face { font-family: "%s"; font-display: block; '
            'src: url(data:font/woff2;base64,%s) format("woff2"); }' % (FAMILY, base64.b64encode(data).decode('ascii')))
    with open(args.out, 'w', encoding='utf-8') as f:
        f.write(shell.replace(MARKER, rule))


if __name__ == '__main__':
    main()
