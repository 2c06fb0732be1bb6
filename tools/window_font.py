#!/usr/bin/python3
"""The window's face: a subset of the installed IPAPGothic that holds the
characters the window can show, under a family name of this program's own.
The page takes it as WOFF2 written into its shell as a data: URL; the
desktop program takes it as a TrueType file that it embeds.

    window_font.py --font ipagp.ttf [--ttf velmora-gothic.ttf]
                   [--shell page.html --out page-shell.html] [--woff2 velmora-gothic.woff2]
                   TEXT_SOURCE...

The characters are every printable ASCII character (numbers, separators,
quoted texts in error messages) and every other character that the text
sources hold (the layout, the messages, the page's or the desktop's own
texts). The shell's line `/* the window's face */` becomes the @font-face
rule.

Nothing of the face changes but its names and the characters it holds:
the outlines, their hinting instructions, the metrics and the layout tables
are the original's, so that the subset draws the same pixels as the
installed face at every size.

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
import math
import sys
import unicodedata

from fontTools import subset
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables import ttProgram
from fontTools.ttLib.tables._g_l_y_f import Glyph, GlyphCoordinates

FAMILY = 'Velmora Gothic'
POSTSCRIPT = 'VelmoraGothic'
MARKER = "/* the window's face */"
KEPT_NAMES = (0, 5, 7, 13, 14)  # copyright, version, trademark, licence and its address

# FreeType's auto-hinter, which light hinting (the desktops' default) uses for
# this face, measures a face's blue zones and stem widths on these characters
# wherever its character map holds them: a subset without them is hinted
# differently, a pixel higher or lower here and there. The desktop's subset
# carries them, so that its texts are the installed face's pixel for pixel.
HINTER_CHARACTERS = (
    'THEZOCQSLUfijkdbhxzroescpqgjy'  # the Latin zones
    '他们你來們到和地对對就席我时時會来為能舰說说这這齊'  # the ideographs' top zone
    '军同已愿既星是景民照现現理用置要軍那配里開雷露面顾'
    '个为人他以们你來個們到和大对對就我时時有来為要說说'  # and their bottom zone
    '主些因它想意理生當看着置者自著裡过还进進過道還里面'
    '田囗')  # the ideographs' stems

# The letters of Latin-1 besides ASCII: fontconfig counts a face as one for
# English (and Qt as one for the Latin script, whose font engines it then
# shares between texts) only with them, and Qt's own texts in a French or
# German session (the fields' menu) take them from the face too.
LATIN_1 = ''.join(chr(c) for c in range(0xA0, 0x100))


def characters(sources):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for path in sources:
        with open(path, encoding='utf-8') as f:
            chars.update(c for c in f.read() if ord(c) > 0x7F and unicodedata.category(c)[0] != 'C')
    return ''.join(sorted(chars))


def rename(font, bold=False):
    table = font['name']
    kept = [n for n in table.names if n.nameID in KEPT_NAMES]
    table.names = kept
    style, postscript = ('Bold', POSTSCRIPT + '-Bold') if bold else ('Regular', POSTSCRIPT)
    full = FAMILY + ' Bold' if bold else FAMILY
    for platform, encoding, language in ((3, 1, 0x409),):
        for name_id, text in ((1, FAMILY), (2, style), (3, postscript + ': the texts of the Velmora window'),
                              (4, full), (6, postscript)):
            table.setName(text, name_id, platform, encoding, language)
    table.names.sort(key=lambda n: (n.platformID, n.platEncID, n.langID, n.nameID))


def unit(dx, dy):
    length = math.hypot(dx, dy)
    return (dx / length, dy / length, length)


def embolden_contour(points, strength, clockwise):
    """The contour's points moved so that every edge lies strength / 2
    further out (inner contours shrink), then by (strength / 2, strength / 2):
    the left and bottom edges stay where they were, the right and top ones
    move by the whole strength, as a desktop's synthetic bold does."""
    half = strength / 2
    n = len(points)
    moved = []
    for i, (x, y) in enumerate(points):
        # The nearest distinct neighbours; a contour of one point stays.
        previous = next((points[(i - k) % n] for k in range(1, n) if points[(i - k) % n] != (x, y)), None)
        following = next((points[(i + k) % n] for k in range(1, n) if points[(i + k) % n] != (x, y)), None)
        if previous is None or following is None:
            moved.append((x + half, y + half))
            continue
        ix, iy, l_in = unit(x - previous[0], y - previous[1])
        ox, oy, l_out = unit(following[0] - x, following[1] - y)
        d = 1 + ix * ox + iy * oy
        shift = (0.0, 0.0)
        if d > 1 / 16:  # a turn of less than about 160 degrees
            # The outward normals' sum, scaled to a miter; a short edge limits it.
            sx, sy = (-(iy + oy), ix + ox) if clockwise else (iy + oy, -(ix + ox))
            # How far the corner turns inwards (a concave corner's miter
            # would run past a short edge).
            q = oy * ix - ox * iy if clockwise else ox * iy - oy * ix
            limit = min(l_in, l_out)
            factor = half / d if half * q <= limit * d else limit / q
            shift = (sx * factor, sy * factor)
        moved.append((x + half + shift[0], y + half + shift[1]))
    return moved


def embolden(font):
    """Every glyph's outline thickened by a 24th of the em, its advance kept,
    and the face marked bold. The glyphs' hinting instructions fit the
    original outlines only, so they go."""
    glyf = font['glyf']
    hmtx = font['hmtx']
    strength = font['head'].unitsPerEm / 24
    empty = ttProgram.Program()
    empty.fromBytecode(b'')
    for name in font.getGlyphOrder():
        glyph = glyf[name]
        if glyph.numberOfContours == 0:
            continue
        coordinates, ends, flags = glyph.getCoordinates(glyf)
        points = [tuple(p) for p in coordinates]
        area = 0.0
        start = 0
        for end in ends:
            contour = points[start:end + 1]
            area += sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(contour, contour[1:] + contour[:1]))
            start = end + 1
        clockwise = area < 0
        result = []
        start = 0
        for end in ends:
            result += embolden_contour(points[start:end + 1], strength, clockwise)
            start = end + 1
        bold = Glyph()
        bold.numberOfContours = len(ends)
        bold.endPtsOfContours = list(ends)
        bold.flags = bytearray(f & 1 for f in flags)
        bold.coordinates = GlyphCoordinates([(round(x), round(y)) for x, y in result])
        bold.program = empty
        bold.recalcBounds(glyf)
        glyf[name] = bold
        hmtx[name] = (hmtx[name][0], bold.xMin)
    font['OS/2'].usWeightClass = 700
    font['OS/2'].fsSelection = (font['OS/2'].fsSelection & ~0x40) | 0x20
    font['head'].macStyle |= 1


def subset_font(font_path, text, flavor, bold=False):
    options = subset.Options()
    options.flavor = flavor
    options.name_IDs = ['*']
    options.name_languages = ['*']
    options.notdef_outline = True
    options.recalc_timestamp = False
    if flavor is None:
        # The desktop draws with the subset as it would with the original:
        # every layout feature, the device tables and the glyphs' hinting
        # as they are, none dropped and no bounds recomputed.
        options.layout_features = ['*']
        options.hinting = True
        options.hinting_tables = ['*']
        options.drop_tables = [t for t in options.drop_tables if t not in ('hdmx', 'LTSH', 'VDMX', 'gasp')]
        options.recalc_bounds = False
        options.recalc_max_context = False
        options.prune_unicode_ranges = False
        options.glyph_names = True
    font = TTFont(font_path, recalcTimestamp=False, recalcBBoxes=flavor is not None)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    if bold:
        embolden(font)
    rename(font, bold)
    out = io.BytesIO()
    font.flavor = flavor
    font.save(out, reorderTables=True)
    return out.getvalue()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--font', required=True)
    parser.add_argument('--ttf')
    parser.add_argument('--bold-ttf')
    parser.add_argument('--shell')
    parser.add_argument('--out')
    parser.add_argument('--woff2')
    parser.add_argument('sources', nargs='+')
    args = parser.parse_args()
    if bool(args.shell) != bool(args.out):
        sys.exit('window_font.py: --shell and --out go together')
    text = characters(args.sources)
    for path, bold in ((args.ttf, False), (args.bold_ttf, True)):
        if path:
            with open(path, 'wb') as f:
                f.write(subset_font(args.font, ''.join(sorted(set(text + HINTER_CHARACTERS + LATIN_1))), None, bold))
    if not (args.shell or args.woff2):
        return
    data = subset_font(args.font, text, 'woff2')
    if args.woff2:
        with open(args.woff2, 'wb') as f:
            f.write(data)
    if args.shell:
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
