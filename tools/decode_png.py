#!/usr/bin/python3
"""Decodes a PNG into raw 8-bit RGBA pixels (straight alpha, rows top to bottom).

The program embeds its icon as raw pixels so that it starts without an image
decoder; the build decodes the PNGs with this script, which uses only the
standard library (zlib and the PNG row filters), so that the bytes in the
program never depend on an image tool of the machine that builds it.

  tools/decode_png.py ui/icons/velmora-48.png            writes ui/icons/velmora-48.rgba
  tools/decode_png.py --out DIR ui/icons/velmora-*.png   writes DIR/velmora-*.rgba
  tools/decode_png.py --check ui/icons/velmora-*.png     fails if a kept .rgba differs
"""

import struct
import sys
import zlib
from pathlib import Path

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def chunks(data):
    if data[:8] != SIGNATURE:
        raise ValueError("not a PNG file")
    pos = 8
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise ValueError(f"bad CRC in chunk {kind!r}")
        yield kind, body
        pos += 12 + length
        if kind == b"IEND":
            return
    raise ValueError("no IEND chunk")


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def unfilter(raw, height, stride, bpp):
    rows, prev, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 0xFF
            elif kind == 4:
                line[i] = (line[i] + paeth(a, b, c)) & 0xFF
            elif kind != 0:
                raise ValueError(f"unknown row filter {kind}")
        rows.append(line)
        prev = line
    return rows


def decode(data):
    """Returns (width, height, RGBA bytes) of a non-interlaced 8-bit PNG."""
    header, idat, palette, trns = None, bytearray(), None, None
    for kind, body in chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"tRNS":
            trns = body
        elif kind == b"IDAT":
            idat += body
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or interlace != 0 or colour not in CHANNELS:
        raise ValueError("only 8-bit non-interlaced PNGs are handled")
    bpp = CHANNELS[colour]
    rows = unfilter(zlib.decompress(bytes(idat)), height, width * bpp, bpp)
    out = bytearray()
    for line in rows:
        for x in range(width):
            px = line[x * bpp:(x + 1) * bpp]
            if colour == 6:
                out += px
            elif colour == 2:
                key = trns and struct.unpack(">HHH", trns) == tuple(px)
                out += px + bytes([0 if key else 255])
            elif colour == 4:
                out += bytes([px[0]] * 3 + [px[1]])
            elif colour == 0:
                key = trns and struct.unpack(">H", trns)[0] == px[0]
                out += bytes([px[0]] * 3 + [0 if key else 255])
            else:
                i = px[0]
                alpha = trns[i] if trns and i < len(trns) else 255
                out += palette[3 * i:3 * i + 3] + bytes([alpha])
    return width, height, bytes(out)


def main(argv):
    check = argv[:1] == ["--check"]
    out = None
    if argv[:1] == ["--out"] and len(argv) > 1:
        out = Path(argv[1])
        argv = argv[2:]
    pngs = argv[1:] if check else argv
    if not pngs:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    failed = False
    for name in pngs:
        png = Path(name)
        _, _, pixels = decode(png.read_bytes())
        kept = png.with_suffix(".rgba") if out is None else out / (png.stem + ".rgba")
        if not check:
            kept.write_bytes(pixels)
        elif not kept.exists() or kept.read_bytes() != pixels:
            print(f"{kept} does not hold the pixels of {png}; run {sys.argv[0]} {png}", file=sys.stderr)
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
