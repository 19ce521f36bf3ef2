"""Reads the Wayland tests' screenshots: binary PPM (what grim -t ppm writes)
and 8-bit RGB or RGBA PNG (what KWin and the headless backend write), and
writes PNG for looking at."""

import struct
import zlib


def read(path):
    """Returns (width, height, pixels): pixels are the RGB bytes, row by row."""
    data = open(path, "rb").read()
    toks, i = [], 0
    while len(toks) < 4:
        while data[i:i + 1].isspace():
            i += 1
        j = i
        while not data[j:j + 1].isspace():
            j += 1
        toks.append(data[i:j])
        i = j
    return int(toks[1]), int(toks[2]), data[i + 1:]


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def read_png(path):
    """Returns (width, height, pixels) of a PNG, as read() does for a PPM."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s is not a PNG" % path)
    pos, idat, w, h, ctype = 8, [], 0, 0, 0
    while pos + 8 <= len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or ctype not in (2, 6) or interlace:
                raise ValueError("%s: not an 8-bit RGB(A) PNG without interlace" % path)
        elif kind == b"IDAT":
            idat.append(body)
        pos += 12 + n
    raw = zlib.decompress(b"".join(idat))
    bpp = 3 if ctype == 2 else 4
    stride = w * bpp
    out = bytearray(w * h * 3)
    prev = bytearray(stride)
    for y in range(h):
        at = y * (stride + 1)
        f, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        if f == 1:
            for x in range(bpp, stride):
                line[x] = (line[x] + line[x - bpp]) & 255
        elif f == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, prev))
        elif f == 3:
            for x in range(stride):
                line[x] = (line[x] + (((line[x - bpp] if x >= bpp else 0) + prev[x]) >> 1)) & 255
        elif f == 4:
            for x in range(stride):
                a, c = (line[x - bpp], prev[x - bpp]) if x >= bpp else (0, 0)
                line[x] = (line[x] + _paeth(a, prev[x], c)) & 255
        row = out[y * w * 3:(y + 1) * w * 3]
        if bpp == 3:
            row[:] = line
        else:
            for k in range(3):
                row[k::3] = line[k::4]
        out[y * w * 3:(y + 1) * w * 3] = row
        prev = line
    return w, h, bytes(out)


def crop(picture, x, y, w, h):
    """The (w, h, pixels) of a part of a picture given as (width, height, pixels)."""
    width, _, px = picture
    return w, h, b"".join(px[((y + r) * width + x) * 3:((y + r) * width + x + w) * 3] for r in range(h))


def write_png(path, w, h, px):
    """Writes RGB pixels (row by row) as a PNG."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    rows = b"".join(b"\0" + px[y * w * 3:(y + 1) * w * 3] for y in range(h))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))
