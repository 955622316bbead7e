#!/usr/bin/env python3
"""Draws the hand pointer cursor and writes hand.cur next to this script.

    python3 draw_hand_cursor.py [--preview PATH]

--preview also writes an enlarged PNG of the cursor for looking at it.
"""
import argparse
import os
import struct
import zlib

SIZE = 32
HOT_X, HOT_Y = 13, 9

# '#' black outline, '.' white fill, ' ' transparent. Row 0 is the top.
HAND = [
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "             #",
    "            #.#",
    "           #...#",
    "           #...#",
    "           #...#",
    "           #...#",
    "           #...###",
    "           #...#...###",
    "           #...#...#...##",
    "           #...#...#...#..#",
    "      ###  #...#...#...#..#",
    "     #...###.......#...#..#",
    "     #...#.........#...#..#",
    "     #....#............#..#",
    "     #.....#..............#",
    "      #...................#",
    "       #..................#",
    "        ##................#",
    "          #...............#",
    "          #..............#",
    "           #.............#",
    "           #............#",
    "           ##############",
    "",
]


def pixels():
    """Returns the map as rows of ' ', '#' or '.', each SIZE wide."""
    assert len(HAND) == SIZE
    rows = [row.ljust(SIZE) for row in HAND]
    assert all(len(row) == SIZE and set(row) <= set(" #.") for row in rows)
    # The hot spot must sit on the fingertip, right under the tip's top pixel.
    assert rows[HOT_Y - 1][HOT_X] == "#" and rows[HOT_Y][HOT_X] != " "
    assert all(c == " " for row in rows[:HOT_Y - 1] for c in row)
    return rows


def mask_rows(rows, bit_of):
    """1-bit DIB rows, bottom-up, leftmost pixel in the high bit."""
    data = b""
    for row in reversed(rows):
        bits = 0
        for c in row:
            bits = (bits << 1) | bit_of(c)
        data += bits.to_bytes(SIZE // 8, "big")  # 32 px = 4 bytes, no padding needed
    return data


def cursor_bytes(rows):
    xor = mask_rows(rows, lambda c: 1 if c == "." else 0)
    and_ = mask_rows(rows, lambda c: 1 if c == " " else 0)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 1, 0,
                         len(xor) + len(and_), 0, 0, 2, 0)
    palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])
    image = header + palette + xor + and_
    icondir = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 2, 0, HOT_X, HOT_Y,
                        len(image), 6 + 16)
    return icondir + entry + image


def png_bytes(rows, scale=12):
    colours = {"#": b"\x00\x00\x00", ".": b"\xff\xff\xff"}
    raw = b""
    for y, row in enumerate(rows):
        line = b""
        for x, c in enumerate(row):
            # Transparent pixels as a grey checkerboard, one square per pixel.
            grey = b"\xc8\xc8\xc8" if (x + y) % 2 else b"\xa0\xa0\xa0"
            line += colours.get(c, grey) * scale
        raw += (b"\x00" + line) * scale

    def chunk(kind, body):
        crc = zlib.crc32(kind + body)
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", crc)

    side = SIZE * scale
    ihdr = struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    parser = argparse.ArgumentParser(description="Draw the hand pointer cursor.")
    parser.add_argument("--preview", metavar="PATH", help="also write a PNG preview")
    args = parser.parse_args()
    rows = pixels()
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "hand.cur")
    with open(out, "wb") as f:
        f.write(cursor_bytes(rows))
    if args.preview:
        with open(args.preview, "wb") as f:
            f.write(png_bytes(rows))


if __name__ == "__main__":
    main()
