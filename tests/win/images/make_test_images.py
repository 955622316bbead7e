#!/usr/bin/env python3
"""Writes the pictures the Windows tests load from their resources, next to this script.

    python3 make_test_images.py

Every pixel follows from its position (see colour()), so a test can work out what any
pixel must be. The picture is written in 24 bits and, with fewer colours, in 8 bits, both
bottom-up as resources are. The icons: a 32 x 32 one in colour, a 16 x 16 monochrome one.
"""
import os
import struct

WIDTH, HEIGHT = 37, 23  # 37 * 3 bytes leaves a padded row


def colour(x, y):
    """(red, green, blue) of pixel (x, y), the top row being 0."""
    return (x * 7) % 256, (y * 11) % 256, (x * y + 40) % 256


def palette_colour(x, y):
    """The 8-bit picture: 4 colours in bands."""
    return PALETTE[(x // 10 + y // 6) % len(PALETTE)]


PALETTE = [(200, 30, 40), (20, 160, 60), (10, 20, 220), (250, 250, 250)]


def bmp(width, height, rows, bits, palette=None):
    """A BMP file of rows (top row first): 24-bit (r, g, b) or 8-bit palette indices."""
    stride = (width * bits // 8 + 3) & ~3
    body = b""
    for row in reversed(rows):
        if bits == 24:
            line = b"".join(struct.pack("<BBB", b, g, r) for (r, g, b) in row)
        else:
            line = bytes(row)
        body += line + b"\0" * (stride - len(line))
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette or [])
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(body), 2835, 2835,
                         len(palette or []), 0)
    offset = 14 + len(header) + len(colours)
    return struct.pack("<2sIHHI", b"BM", offset + len(body), 0, 0, offset) + header + colours + body


def icon(size):
    """A one-image icon: a blue square with a yellow cross, 32 bits with an AND mask."""
    pixels = b""
    for y in reversed(range(size)):
        for x in range(size):
            on_cross = abs(x - size // 2) < 3 or abs(y - size // 2) < 3
            r, g, b = (255, 220, 0) if on_cross else (20, 40, 200)
            pixels += struct.pack("<BBBB", b, g, r, 255)
    mask = b"\0" * (((size + 31) // 32) * 4 * size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(pixels) + len(mask),
                         0, 0, 0, 0)
    image = header + pixels + mask
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), 6 + 16)
    return struct.pack("<HHH", 0, 1, 1) + entry + image


def mono_icon(size):
    """A one-image monochrome icon: a checkerboard of 4-pixel squares, no transparency."""
    stride = ((size + 31) // 32) * 4
    def row_bits(y):
        bits = 0
        for x in range(size):
            if (x // 4 + y // 4) % 2:
                bits |= 1 << (stride * 8 - 1 - x)
        return bits.to_bytes(stride, "big")
    pixels = b"".join(row_bits(y) for y in reversed(range(size)))
    mask = b"\0" * (stride * size)
    palette = struct.pack("<BBBBBBBB", 0, 0, 0, 0, 255, 255, 255, 0)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0, len(pixels) + len(mask),
                         0, 0, 2, 0)
    image = header + palette + pixels + mask
    entry = struct.pack("<BBBBHHII", size, size, 2, 0, 1, 1, len(image), 6 + 16)
    return struct.pack("<HHH", 0, 1, 1) + entry + image


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    full = [[colour(x, y) for x in range(WIDTH)] for y in range(HEIGHT)]
    banded = [[PALETTE.index(palette_colour(x, y)) for x in range(WIDTH)] for y in range(HEIGHT)]
    files = {
        "picture_bottom_up.bmp": bmp(WIDTH, HEIGHT, full, 24),
        "picture_8bit.bmp": bmp(WIDTH, HEIGHT, banded, 8, palette=PALETTE),
        "cross.ico": icon(32),
        "checkers.ico": mono_icon(16),
    }
    for name, data in files.items():
        with open(os.path.join(here, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
