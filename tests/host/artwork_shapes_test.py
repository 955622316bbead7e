#!/usr/bin/env python3
"""The skins' outlines, where two parts of a window meet in a rounded corner: the frame's
rim and bevel are drawn by each pixel's depth below the outline, so near a fillet that
depth has to be the distance from the fillet's circle, or the bevel shows a seam.

    python3 artwork_shapes_test.py SOURCE_DIR
"""
import math
import os
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(sys.argv.pop(1) if len(sys.argv) > 1 else ".", "resources"))

import draw_artwork  # noqa: E402

# Deeper than the frame's rim and bevel reach.
BAND = 6.0

SKINS = {"main": draw_artwork.main_parts, "browser": draw_artwork.browser_parts,
         "about": draw_artwork.about_parts}


class Fillets(unittest.TestCase):
    def test_the_circle_touches_both_parts_on_their_edges(self):
        for name, parts in SKINS.items():
            for join in parts()[1]:
                with self.subTest(skin=name, x=join.x):
                    on_vertical = (join.x, join.y + join.dy * join.radius)
                    on_horizontal = (join.x + join.dx * join.radius, join.y)
                    self.assertAlmostEqual(join.vertical(*on_vertical), 0.0, places=9)
                    self.assertAlmostEqual(join.horizontal(*on_horizontal), 0.0, places=9)

    def test_depth_near_a_fillet_is_the_distance_from_its_circle(self):
        for name, parts in SKINS.items():
            shapes, joins = parts()
            shape = draw_artwork.outline(shapes, joins)
            for join in joins:
                cx, cy = join.x + join.dx * join.radius, join.y + join.dy * join.radius
                wrong = []
                # The pixel centres between the circle's two radii to where it touches
                # the parts, within the band below the arc.
                reach = int(join.radius + BAND) + 2
                for i in range(-reach, reach + 1):
                    for j in range(-reach, reach + 1):
                        px, py = math.floor(cx) + i + 0.5, math.floor(cy) + j + 0.5
                        if join.dx * (px - cx) > 0 or join.dy * (py - cy) > 0:
                            continue
                        arc = math.hypot(px - cx, py - cy) - join.radius
                        if 0.0 < arc < BAND and abs(-shape(px, py) - arc) > 1e-9:
                            wrong.append((px, py, round(-shape(px, py), 3), round(arc, 3)))
                with self.subTest(skin=name, x=join.x):
                    self.assertEqual(wrong, [])


if __name__ == "__main__":
    unittest.main()
