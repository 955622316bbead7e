#!/usr/bin/env python3
"""Draws the pictures of the main window's toolbar buttons.

    python3 draw_buttons.py [DIRECTORY]

writes button_*.bmp into DIRECTORY, by default the directory of this script. The same
bytes come out on every run.

A speed button leaves out every pixel of its picture's bottom-left colour, so the clear
parts are magenta, which no drawn pixel may take. The buttons sit on the light system
face; the artwork is laid over a light grey there, and a pixel covered by less than a
third is left clear, so the edges are soft on any light face and never fringed.

New, Undo, About and Close come with a disabled picture of their own; the button makes
the disabled look of the others from their dark pixels.
"""
import os
import sys

sys.dont_write_bytecode = True  # leave no cache of the helper modules in the source tree

from art_canvas import (Canvas, band, bmp_bytes, box, clamp01, diagonal_gradient, flatten,
                        polygon, vertical_gradient)
from art_font import arc

KEY = (255, 0, 255)
FACE = (224.0, 224.0, 224.0)
COVERED = 0.34

INK = (24, 34, 57)
BLUE = (47, 111, 214)
DEEP_BLUE = (30, 66, 140)
TEAL = (46, 196, 182)
DEEP_TEAL = (24, 128, 122)
MINT = (196, 244, 236)
PAPER = (255, 255, 255)
PAPER_SHADE = (214, 226, 238)
SILVER = (190, 200, 214)

# The disabled look, as the system draws it: the dark parts in the shadow grey over a copy
# of them in white one pixel down and right.
SHADOW_GREY = (128.0, 128.0, 128.0)
HIGHLIGHT = (255.0, 255.0, 255.0)
DARK_BELOW = 192.0  # the lightness under which a pixel counts as dark


def outline(canvas, points, colour=INK):
    """A closed one-pixel line through pixel centres."""
    segments = [points[k - 1] + points[k] for k in range(len(points))]
    canvas.stroke(segments, 0.5, colour)


def centred(points):
    return [(x + 0.5, y + 0.5) for x, y in points]


def page(canvas, left, top, right, bottom, ear):
    """A sheet with its top-right corner folded over, between the given pixels."""
    corners = [(left, top), (right - ear, top), (right, top + ear), (right, bottom),
               (left, bottom)]
    canvas.fill(polygon(centred(corners)),
                vertical_gradient(top, PAPER, bottom, PAPER_SHADE))
    fold = [(right - ear, top), (right - ear, top + ear), (right, top + ear)]
    canvas.fill(polygon(centred(fold)), MINT)
    outline(canvas, centred(corners))
    canvas.stroke([(right - ear + 0.5, top + 0.5, right - ear + 0.5, top + ear + 0.5),
                   (right - ear + 0.5, top + ear + 0.5, right + 0.5, top + ear + 0.5)], 0.5,
                  INK)


def draw_new(canvas):
    page(canvas, 3, 1, 12, 14, 4)


def disk(canvas, left, top, size):
    """A square diskette of the given size in pixels: a label on top, a shutter below."""
    right, bottom = left + size - 1, top + size - 1
    corners = [(left, top), (right - 2, top), (right, top + 2), (right, bottom), (left, bottom)]
    canvas.fill(polygon(centred(corners)),
                diagonal_gradient(left, top, BLUE, right, bottom, DEEP_BLUE))
    outline(canvas, centred(corners))
    inset = max(2, size // 5)
    label_bottom = top + size * 9 // 20
    canvas.fill(box(left + inset, top + 1, right + 1 - inset, label_bottom + 1), PAPER)
    for y in range(top + 3, label_bottom, 2):
        canvas.fill(box(left + inset + 1, y, right - inset, y + 1), PAPER_SHADE)
    shutter_top = bottom - size * 6 // 20
    shutter = box(left + inset + 1, shutter_top, right - inset, bottom)
    canvas.fill(shutter, SILVER)
    slot = left + inset + 1 + (right - left - 2 * inset - 1) * 2 // 3
    canvas.fill(box(slot - 1, shutter_top + 1, slot + 1, bottom - 1), DEEP_BLUE)


def draw_save(canvas):
    disk(canvas, 1, 1, 16)


def draw_save_as(canvas):
    disk(canvas, 1, 3, 15)
    # A pen lying from the top right down to its point on the disk's label.
    tip, end = (8.6, 10.4), (17.2, 1.8)
    canvas.stroke([tip + end], 2.1, INK)
    canvas.stroke([(tip[0] + 1.6, tip[1] - 1.6) + end], 1.15, TEAL)
    canvas.stroke([(15.6, 3.4, 17.0, 2.0)], 1.15, MINT)
    canvas.stroke([(tip[0] + 0.3, tip[1] - 0.3, tip[0] + 1.2, tip[1] - 1.2)], 0.6, PAPER)


def draw_open(canvas):
    """An open folder: the back with its tab, a sheet in it, the front flap tipped open."""
    back = [(1, 2), (6, 2), (8, 4), (15, 4), (15, 15), (1, 15)]
    canvas.fill(polygon(centred(back)), DEEP_TEAL)
    outline(canvas, centred(back))
    canvas.fill(box(4, 6, 14, 14), PAPER)
    canvas.stroke([(4.5, 6.5, 13.5, 6.5), (4.5, 6.5, 4.5, 9.5)], 0.5, INK)
    flap = [(4, 8), (18, 8), (15, 15), (1, 15)]
    canvas.fill(polygon(centred(flap)), vertical_gradient(8, TEAL, 15, DEEP_TEAL))
    canvas.stroke([(5.5, 9.5, 16.2, 9.5)], 0.5, MINT, 0.8)
    outline(canvas, centred(flap))


def draw_test(canvas):
    """A globe: a blue ball with its meridians and parallels in mint."""
    cx, cy, r = 9.5, 10.0, 8.5
    ball = box(cx - r, cy - r, cx + r, cy + r, r)
    canvas.fill(ball, diagonal_gradient(cx - r, cy - r, BLUE, cx + r, cy + r, DEEP_BLUE))
    meridian = arc(cx, cy, r * 0.45, r - 0.6, -90, 270)
    grid = [meridian[k - 1] + meridian[k] for k in range(1, len(meridian))]
    for dy, half in ((0.0, r - 0.6), (-4.6, r * 0.72), (4.6, r * 0.72)):
        grid.append((cx - half, cy + dy, cx + half, cy + dy))
    canvas.stroke(grid, 0.5, MINT)
    canvas.fill(band(ball, 1.1), INK)


def draw_undo(canvas):
    """An arrow pointing left along the top that bends down the right and back under."""
    bend = arc(8.5, 8.5, 4.0, 4.0, -90, 90)
    path = [(5.0, 4.5) + bend[0]] + [bend[k - 1] + bend[k] for k in range(1, len(bend))]
    path.append(bend[-1] + (5.5, 12.5))
    head = [(0.5, 4.5), (5.6, -0.2), (5.6, 9.2)]
    canvas.stroke(path, 1.9, INK)
    canvas.fill(polygon(head), INK)
    canvas.stroke(path, 0.9, TEAL)
    canvas.fill(polygon([(2.3, 4.5), (4.6, 2.2), (4.6, 6.8)]), TEAL)


def draw_about(canvas):
    """An i on a blue disc."""
    disc = box(0.5, 0.5, 15.5, 15.5, 7.5)
    canvas.fill(disc, diagonal_gradient(0, 0, BLUE, 16, 16, DEEP_BLUE))
    canvas.fill(band(disc, 1.0), INK)
    canvas.fill(box(6.5, 3, 9.5, 6, 1.5), PAPER)
    canvas.fill(box(7, 7, 9.5, 12), PAPER)
    canvas.fill(box(6, 7, 9.5, 8), PAPER)
    canvas.fill(box(6, 11, 10, 12.5), PAPER)


def draw_close(canvas):
    """A bold cross."""
    arms = [(3.5, 3.5, 12.5, 12.5), (12.5, 3.5, 3.5, 12.5)]
    canvas.stroke(arms, 2.3, INK)
    canvas.stroke(arms, 1.2, DEEP_BLUE)


def lightness(canvas, i):
    return 0.30 * canvas.r[i] + 0.59 * canvas.g[i] + 0.11 * canvas.b[i]


def disabled(picture):
    """The disabled look of a flattened picture, greys only."""
    w, h = picture.width, picture.height
    dark = [0.0] * (w * h)
    for i in range(w * h):
        # Full ink well below the threshold, none above it, a short ramp for the edges.
        dark[i] = picture.a[i] * clamp01((DARK_BELOW - lightness(picture, i)) / 40.0 + 0.5)
    look = Canvas(w, h)
    for y in range(1, h):
        for x in range(1, w):
            look.lay(x, y, HIGHLIGHT, dark[(y - 1) * w + x - 1])
    for y in range(h):
        for x in range(w):
            look.lay(x, y, SHADOW_GREY, dark[y * w + x])
    return look


BUTTONS = (
    ("new", 16, 16, draw_new, True),
    ("save", 18, 18, draw_save, False),
    ("save_as", 19, 19, draw_save_as, False),
    ("open", 19, 17, draw_open, False),
    ("test", 19, 20, draw_test, False),
    ("undo", 16, 16, draw_undo, True),
    ("about", 16, 16, draw_about, True),
    ("close", 16, 16, draw_close, True),
)


def pictures():
    """(file name, canvas) of every picture, in the order of the toolbar."""
    for name, width, height, draw, with_disabled in BUTTONS:
        canvas = Canvas(width, height)
        draw(canvas)
        flatten(canvas, FACE, COVERED)
        yield "button_%s.bmp" % name, canvas
        if with_disabled:
            look = disabled(canvas)
            flatten(look, FACE, COVERED)
            yield "button_%s_disabled.bmp" % name, look


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, canvas in pictures():
        with open(os.path.join(out, name), "wb") as f:
            f.write(bmp_bytes(canvas, KEY))


if __name__ == "__main__":
    main()
