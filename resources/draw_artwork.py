#!/usr/bin/env python3
"""Draws the three window skins and the program's icon.

    python3 draw_artwork.py [DIRECTORY]

writes skin_main.bmp, skin_browser.bmp, skin_about.bmp and velmora.ico into DIRECTORY,
by default the directory of this script. The same bytes come out on every run.

A skin's window is cut from its picture: the top-left pixel gives the key colour, and
every pixel of another colour belongs to the window. So the outline is drawn hard
against the key colour and antialiased only inwards, into a dark rim, and the key colour
is used nowhere else.
"""
import os
import sys
from collections import namedtuple

sys.dont_write_bytecode = True  # leave no cache of the helper modules in the source tree

from art_canvas import (Canvas, band, bmp_bytes, box, clamp01, diagonal_gradient, fillet,
                        ico_bytes, mix, union, vertical_gradient)
from art_font import layout

KEY = (255, 0, 255)

RIM = (13, 19, 33)
FRAME_TOP = (52, 73, 110)
FRAME_MIDDLE = (33, 47, 76)
FRAME_BOTTOM = (24, 34, 57)
WELL = (17, 25, 42)
TEXT = (240, 244, 250)
MUTED = (146, 162, 190)
SHADOW = (6, 10, 20)
TEAL = (46, 196, 182)
BLUE = (47, 111, 214)
MINT = (196, 244, 236)
WHITE = (255, 255, 255)

FILE_KINDS = ("HTML", "HTM", "JAVA", "JS")
PILL_PAD = 0.95  # a label's room on either side of its text, in capital heights

# A concave corner at (x, y) between the vertical edge of one shape and the horizontal
# edge of another, rounded by a fillet of the radius towards (dx, dy).
Join = namedtuple("Join", "vertical horizontal x y radius dx dy")


def outline(shapes, joins):
    """A window's shape: its parts and the fillets in the corners where they meet."""
    return union(*shapes, *(fillet(j.x, j.y, j.radius, j.dx, j.dy) for j in joins))


def frame_colour(header_end, height):
    """The frame's body: light under the caption, darkening down to the bottom."""
    upper = vertical_gradient(0, FRAME_TOP, header_end, FRAME_MIDDLE)
    lower = vertical_gradient(header_end, FRAME_MIDDLE, height, FRAME_BOTTOM)
    return lambda x, y: upper(x, y) if y < header_end else lower(x, y)


def draw_frame(canvas, shape, header_end):
    canvas.frame(shape, frame_colour(header_end, canvas.height), RIM, 1.6, 3.2, 0.38)


def draw_text(canvas, text, x, baseline, cap, weight, colour, align="left", shadow=0.6):
    """Sets text with its left end, centre or right end at x; returns its width."""
    segments, width = layout(text, cap, weight)
    if align == "center":
        x -= width / 2.0
    elif align == "right":
        x -= width
    if shadow:
        canvas.stroke(segments, weight / 2.0, SHADOW, shadow, x + 1.0, baseline + 1.0)
    canvas.stroke(segments, weight / 2.0, colour, 1.0, x, baseline)
    return width


def draw_mark(canvas, x, y, size, shadow=True):
    """The logo: a V, its left arm white and its right arm mint, on a teal-to-blue tile."""
    tile = box(x, y, x + size, y + size, size * 0.22)
    if shadow:
        canvas.fill(box(x + 1, y + 2, x + size + 1, y + size + 2, size * 0.22), SHADOW, 0.35)
    canvas.fill(tile, diagonal_gradient(x, y, TEAL, x + size, y + size, BLUE))
    canvas.fill(tile, WHITE, lambda px, py: 0.16 * clamp01(1.0 - (py - y) / (size * 0.6)))
    canvas.bevel(tile, max(1.5, size * 0.05), 0.45)
    weight = size * 0.135
    left, apex, right = ((x + size * 0.26, y + size * 0.27), (x + size * 0.5, y + size * 0.75),
                         (x + size * 0.74, y + size * 0.27))
    arms = [left + apex, apex + right]
    canvas.stroke(arms, weight / 2.0, SHADOW, 0.3, size * 0.02, size * 0.03)
    canvas.stroke([arms[1]], weight / 2.0, MINT)
    canvas.stroke([arms[0]], weight / 2.0, WHITE)


def draw_well(canvas, x0, y0, x1, y1):
    """The sunken bed a panel lies in, a few pixels larger than the panel."""
    outline = box(x0 - 1, y0 - 1, x1 + 1, y1 + 1, 6)
    canvas.fill(band(outline, 1.0), WHITE, 0.10)
    bed = box(x0, y0, x1, y1, 5)
    canvas.fill(bed, WELL)
    canvas.bevel(bed, 3.0, -0.55)


def pill_width(text, cap, weight):
    return layout(text, cap, weight)[1] + 2.0 * PILL_PAD * cap


def draw_pill(canvas, text, x, baseline, cap, weight, filled):
    """A rounded label with text, its left end at x; returns the x after it."""
    width, pad, half = pill_width(text, cap, weight), PILL_PAD * cap, cap * 1.1
    middle = baseline - cap / 2.0
    pill = box(x, middle - half, x + width, middle + half, half)
    if filled:
        canvas.fill(pill, TEAL)
        canvas.bevel(pill, 1.5, 0.35)
        draw_text(canvas, text, x + pad, baseline, cap, weight, RIM, shadow=0)
    else:
        canvas.fill(pill, TEAL, 0.12)
        canvas.fill(band(pill, 1.2), TEAL, 0.85)
        draw_text(canvas, text, x + pad, baseline, cap, weight, MINT, shadow=0.4)
    return x + width


def draw_rule(canvas, x0, x1, y, header_end, both_ends=False):
    """A fine teal line fading out towards its right end, or towards both."""
    colour = frame_colour(header_end, canvas.height)

    def fade(x, yy):
        t = (x - x0) / (x1 - x0)
        return mix(TEAL, colour(x, yy), abs(2.0 * t - 1.0) if both_ends else t)

    canvas.fill(box(x0, y, x1, y + 1.6, 0.8), fade)


def pills_width(kinds, cap, weight, spacing):
    return sum(pill_width(k, cap, weight) for k in kinds) + spacing * (len(kinds) - 1)


def draw_pills(canvas, kinds, x, baseline, cap, weight, spacing):
    for kind in kinds:
        x = draw_pill(canvas, kind, x, baseline, cap, weight, False) + spacing


def caption(canvas, mark_size, left, top, title_cap, subtitle):
    """The mark, the program's name beside it on the mark's middle and a subtitle under
    the name."""
    draw_mark(canvas, left, top, mark_size)
    x = left + mark_size * 1.3
    draw_text(canvas, "Velmora HTML", x, top + mark_size * 0.5, title_cap, title_cap * 0.145, TEXT)
    draw_text(canvas, subtitle, x + 1, top + mark_size * 0.86, 8.5, 1.4, MUTED)


def caption_end(mark_size, left, title_cap):
    """Where the program's name of a caption ends."""
    return left + mark_size * 1.3 + layout("Velmora HTML", title_cap, title_cap * 0.145)[1]


def main_parts():
    """The body and the caption's tab, which holds the mark, the name and the version."""
    end = caption_end(56, 20, 22) + 78
    body, tab = box(2, 30, 623, 477, 18), box(2, 2, end, 70, 16)
    return [body, tab], [Join(tab, body, end, 30, 12, 1, -1)]


def main_skin():
    canvas = Canvas(625, 477)
    name_end = caption_end(56, 20, 22)
    draw_frame(canvas, outline(*main_parts()), 98)
    caption(canvas, 56, 20, 18, 22, "web page editor")
    draw_pill(canvas, "V1.1", name_end + 12, 18 + 56 * 0.5, 9, 1.5, True)
    draw_pills(canvas, FILE_KINDS, 604 - pills_width(FILE_KINDS, 8, 1.35, 8), 58, 8, 1.35, 8)
    draw_rule(canvas, 20, 605, 84, 98)
    # Panel1 lies at 17, 102 on the skin and is 590 x 364.
    draw_well(canvas, 13, 98, 611, 470)
    return canvas


def browser_parts():
    end = caption_end(44, 18, 18) + 28
    body, tab = box(2, 26, 614, 392, 16), box(2, 2, end, 60, 14)
    return [body, tab], [Join(tab, body, end, 26, 10, 1, -1)]


def browser_skin():
    canvas = Canvas(616, 392)
    draw_frame(canvas, outline(*browser_parts()), 80)
    caption(canvas, 44, 18, 16, 18, "file browser")
    draw_rule(canvas, 18, 600, 70, 80)
    # Panel2 lies at 17, 84 on the skin and is 585 x 226.
    draw_well(canvas, 13, 80, 606, 314)
    draw_text(canvas, "Double-click a file to open it in the editor", 308, 356, 9, 1.35, MUTED,
              align="center")
    return canvas


ABOUT_MARK, ABOUT_MIDDLE = 92, 221


def about_parts():
    """The card and the ring above it that holds the mark."""
    left, right = ABOUT_MIDDLE - ABOUT_MARK / 2 - 10, ABOUT_MIDDLE + ABOUT_MARK / 2 + 10
    ring, card = box(left, 2, right, 80, 28), box(2, 44, 440, 373, 22)
    return [card, ring], [Join(ring, card, left, 44, 12, -1, -1),
                          Join(ring, card, right, 44, 12, 1, -1)]


def about_skin():
    canvas = Canvas(442, 373)
    mark, middle = ABOUT_MARK, ABOUT_MIDDLE
    draw_frame(canvas, outline(*about_parts()), 120)
    draw_mark(canvas, middle - mark / 2, 12, mark)
    draw_text(canvas, "Velmora HTML", middle, 152, 28, 4.0, TEXT, align="center")
    draw_pill(canvas, "V1.1", middle - pill_width("V1.1", 10, 1.6) / 2, 182, 10, 1.6, True)
    draw_text(canvas, "A small, fast editor for web pages", middle, 222, 11, 1.6, TEXT,
              align="center")
    draw_rule(canvas, 60, 382, 244, 120, both_ends=True)
    draw_text(canvas, "Made by the Velmora project", middle, 272, 10, 1.45, MUTED, align="center")
    draw_pills(canvas, FILE_KINDS, middle - pills_width(FILE_KINDS, 8, 1.35, 10) / 2, 306, 8,
               1.35, 10)
    draw_text(canvas, "Double-click to close", middle, 350, 9, 1.35, MUTED, align="center")
    return canvas


def icon(size):
    canvas = Canvas(size, size)
    if size > 16:
        draw_mark(canvas, 0, 0, size, shadow=False)
    else:
        draw_small_mark(canvas)
    return canvas


def draw_small_mark(canvas):
    """The mark at 16 pixels: the tile fills the image, the arms sit on whole pixels."""
    tile = box(0, 0, 16, 16, 3.5)
    canvas.fill(tile, diagonal_gradient(0, 0, TEAL, 16, 16, BLUE))
    canvas.stroke([(8.0, 12.2, 12.0, 4.0)], 1.2, MINT)
    canvas.stroke([(4.0, 4.0, 8.0, 12.2)], 1.2, WHITE)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, skin in (("skin_main.bmp", main_skin), ("skin_browser.bmp", browser_skin),
                       ("skin_about.bmp", about_skin)):
        with open(os.path.join(out, name), "wb") as f:
            f.write(bmp_bytes(skin(), KEY))
    with open(os.path.join(out, "velmora.ico"), "wb") as f:
        f.write(ico_bytes([icon(16), icon(32)]))


if __name__ == "__main__":
    main()
