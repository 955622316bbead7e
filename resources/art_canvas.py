"""The pixel canvas the artwork is painted on, the shapes it paints, and its file formats.

Shapes are signed distance functions of a pixel centre: negative inside, in pixels. Edges
are antialiased by distance (one pixel of ramp), so nothing here needs more than the
standard library. Only sqrt is used on the painting path, which IEEE arithmetic rounds
the same everywhere, so the same script writes the same bytes on every machine.
"""
import math
import struct

# Unit vector towards the light: up and to the left, as the system draws its bevels.
LIGHT_X, LIGHT_Y = -0.6, -0.8


def clamp01(v):
    return 0.0 if v < 0.0 else 1.0 if v > 1.0 else v


def mix(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)


def vertical_gradient(y0, top, y1, bottom):
    """A colour function of (x, y) running from top at y0 to bottom at y1."""
    span = float(y1 - y0)
    return lambda x, y: mix(top, bottom, clamp01((y - y0) / span))


def diagonal_gradient(x0, y0, start, x1, y1, end):
    dx, dy = x1 - x0, y1 - y0
    length2 = float(dx * dx + dy * dy)
    return lambda x, y: mix(start, end, clamp01(((x - x0) * dx + (y - y0) * dy) / length2))


def box(x0, y0, x1, y1, radius=0.0):
    """A rectangle from (x0, y0) to (x1, y1), its corners rounded by radius."""
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    hx, hy = (x1 - x0) / 2.0 - radius, (y1 - y0) / 2.0 - radius

    def sd(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        if qx > 0.0:
            return (math.sqrt(qx * qx + qy * qy) if qy > 0.0 else qx) - radius
        if qy > 0.0:
            return qy - radius
        return (qx if qx > qy else qy) - radius

    sd.bounds = (x0, y0, x1, y1)
    return sd


def fillet(x, y, radius, dx, dy):
    """The concave fillet in the corner at (x, y) between a vertical and a horizontal edge.

    It fills the corner's square towards (dx, dy), each +1 or -1, outside the circle of
    the given radius that touches both edges; each edge has to run on straight beyond the
    point the circle touches. Inside the two shapes it joins, the fillet is as deep as
    its distance from the circle and no less: the square's sides from the circle's centre
    to those points bound it only beyond them, since inside, a side nearer than the circle
    would set the depth that a frame's rim and bevel are drawn by, and show as a faint
    line. The other two sides lie so far back in the shapes that the shapes' own depth
    is the greater one long before them.
    """
    reach = 16.0
    cx, cy = x + dx * radius, y + dy * radius
    bx, by = x - dx * reach, y - dy * reach

    def sd(px, py):
        ex, ey = px - cx, py - cy
        inside = max(dx * (bx - px), dy * (by - py), radius - math.sqrt(ex * ex + ey * ey))
        beyond = max(dx * ex, dy * ey)
        return max(inside, beyond) if beyond > 0.0 else inside

    sd.bounds = (min(bx, cx), min(by, cy), max(bx, cx), max(by, cy))
    return sd


def polygon(points):
    """A closed polygon through the given (x, y) corners, in either order of turning."""
    xs, ys = [p[0] for p in points], [p[1] for p in points]

    def sd(x, y):
        nearest, inside = float("inf"), False
        for k, (ax, ay) in enumerate(points):
            bx, by = points[k - 1]
            ex, ey, wx, wy = bx - ax, by - ay, x - ax, y - ay
            t = clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey))
            qx, qy = wx - ex * t, wy - ey * t
            nearest = min(nearest, qx * qx + qy * qy)
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        d = math.sqrt(nearest)
        return -d if inside else d

    sd.bounds = (min(xs), min(ys), max(xs), max(ys))
    return sd


def union(*shapes):
    def sd(x, y):
        d = shapes[0](x, y)
        for s in shapes[1:]:
            e = s(x, y)
            if e < d:
                d = e
        return d

    sd.bounds = (min(s.bounds[0] for s in shapes), min(s.bounds[1] for s in shapes),
                 max(s.bounds[2] for s in shapes), max(s.bounds[3] for s in shapes))
    return sd


def band(shape, width):
    """The strip of the given width along the inside of a shape's edge."""
    def sd(x, y):
        return abs(shape(x, y) + width / 2.0) - width / 2.0

    sd.bounds = shape.bounds
    return sd


def _normal(sd, x, y):
    """The outward unit normal of the shape's edge nearest to (x, y)."""
    nx = sd(x + 0.5, y) - sd(x - 0.5, y)
    ny = sd(x, y + 0.5) - sd(x, y - 0.5)
    length = math.sqrt(nx * nx + ny * ny)
    return (nx / length, ny / length) if length > 1e-9 else (0.0, 0.0)


class Canvas:
    """Straight-alpha RGB pixels, channels as floats from 0 to 255, alpha from 0 to 1."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        n = width * height
        self.r, self.g, self.b, self.a = [0.0] * n, [0.0] * n, [0.0] * n, [0.0] * n

    def _over(self, i, colour, cover):
        a = self.a[i]
        out = cover + a * (1.0 - cover)
        if out <= 0.0:
            return
        keep = a * (1.0 - cover) / out
        part = cover / out
        self.r[i] = colour[0] * part + self.r[i] * keep
        self.g[i] = colour[1] * part + self.g[i] * keep
        self.b[i] = colour[2] * part + self.b[i] * keep
        self.a[i] = out

    def lay(self, x, y, colour, cover):
        """Lays a colour over one pixel at the given coverage, from 0 to 1."""
        self._over(y * self.width + x, colour, cover)

    def _pixels_of(self, bounds, margin):
        x0, y0, x1, y1 = bounds
        for y in range(max(0, int(y0 - margin)), min(self.height, int(math.ceil(y1 + margin)))):
            for x in range(max(0, int(x0 - margin)), min(self.width, int(math.ceil(x1 + margin)))):
                yield x, y, y * self.width + x

    def frame(self, sd, body, rim, rim_width, bevel_width, bevel):
        """Paints an opaque shape: every pixel whose centre lies inside is fully covered.

        Its edge is a rim of rim_width pixels, antialiased only towards the inside, and a
        bevel lit from the top left fading over bevel_width pixels. body(x, y) is the
        shape's own colour.
        """
        band = rim_width + bevel_width + 1.0
        for x, y, i in self._pixels_of(sd.bounds, 1):
            px, py = x + 0.5, y + 0.5
            depth = -sd(px, py)
            if depth <= 0.0:
                continue
            colour = body(px, py)
            if depth < band:
                nx, ny = _normal(sd, px, py)
                lit = (nx * LIGHT_X + ny * LIGHT_Y) * bevel
                lit *= clamp01(1.0 - (depth - rim_width) / bevel_width)
                colour = mix(colour, (255.0, 255.0, 255.0) if lit > 0 else rim, abs(lit))
                colour = mix(rim, colour, clamp01(depth - rim_width + 0.5))
            self.r[i], self.g[i], self.b[i] = colour
            self.a[i] = 1.0

    def fill(self, sd, colour, alpha=1.0):
        """Covers a shape with a colour at an opacity; either may be a function of (x, y)."""
        shade = colour if callable(colour) else (lambda x, y: colour)
        opacity = alpha if callable(alpha) else (lambda x, y: alpha)
        for x, y, i in self._pixels_of(sd.bounds, 1):
            px, py = x + 0.5, y + 0.5
            cover = clamp01(0.5 - sd(px, py)) * opacity(px, py)
            if cover > 0.0:
                self._over(i, shade(px, py), cover)

    def bevel(self, sd, width, strength):
        """Lights the inside of a shape's edge from the top left; a negative strength sinks it."""
        for x, y, i in self._pixels_of(sd.bounds, 1):
            px, py = x + 0.5, y + 0.5
            depth = -sd(px, py)
            if depth <= -0.5 or depth >= width:
                continue
            nx, ny = _normal(sd, px, py)
            lit = (nx * LIGHT_X + ny * LIGHT_Y) * strength
            lit *= clamp01(1.0 - depth / width) * clamp01(depth + 0.5)
            self._over(i, (255.0, 255.0, 255.0) if lit > 0 else (0.0, 0.0, 0.0), abs(lit))

    def stroke(self, segments, half_width, colour, alpha=1.0, dx=0.0, dy=0.0):
        """Draws line segments (x0, y0, x1, y1) with round ends as one antialiased shape.

        Overlapping segments do not darken each other: each pixel takes the coverage of
        the segment nearest to it.
        """
        cover = {}
        reach = half_width + 1.0
        for x0, y0, x1, y1 in segments:
            x0, y0, x1, y1 = x0 + dx, y0 + dy, x1 + dx, y1 + dy
            ex, ey = x1 - x0, y1 - y0
            length2 = ex * ex + ey * ey
            bounds = (min(x0, x1), min(y0, y1), max(x0, x1), max(y0, y1))
            for x, y, i in self._pixels_of(bounds, reach):
                px, py = x + 0.5 - x0, y + 0.5 - y0
                t = clamp01((px * ex + py * ey) / length2) if length2 > 0.0 else 0.0
                qx, qy = px - t * ex, py - t * ey
                c = clamp01(half_width - math.sqrt(qx * qx + qy * qy) + 0.5)
                if c > cover.get(i, 0.0):
                    cover[i] = c
        for i in sorted(cover):
            self._over(i, colour, cover[i] * alpha)


def flatten(canvas, backdrop, threshold):
    """Makes every pixel opaque or clear: one covered at least to the threshold is laid
    over the backdrop colour, a fainter one is dropped."""
    for i in range(canvas.width * canvas.height):
        a = canvas.a[i]
        if a < threshold:
            canvas.a[i] = 0.0
            continue
        canvas.r[i], canvas.g[i], canvas.b[i] = mix(backdrop,
                                                    (canvas.r[i], canvas.g[i], canvas.b[i]), a)
        canvas.a[i] = 1.0


def _byte(v):
    return min(255, max(0, int(v + 0.5)))


def bmp_bytes(canvas, key):
    """A 24-bit bottom-up BI_RGB file; uncovered pixels take the key colour.

    A skin's window is cut along its picture's pixels, so a pixel is either the key colour
    or fully opaque; a partly covered one, or a covered one that came out as the key
    colour, would be a fault of the drawing.
    """
    stride = (canvas.width * 3 + 3) & ~3
    rows = bytearray()
    kr, kg, kb = key
    for y in reversed(range(canvas.height)):
        row = bytearray()
        for x in range(canvas.width):
            i = y * canvas.width + x
            if canvas.a[i] == 0.0:
                row += bytes((kb, kg, kr))
                continue
            assert canvas.a[i] == 1.0, "partly covered skin pixel at %d, %d" % (x, y)
            pixel = (_byte(canvas.r[i]), _byte(canvas.g[i]), _byte(canvas.b[i]))
            assert pixel != key, "skin pixel of the key colour at %d, %d" % (x, y)
            row += bytes((pixel[2], pixel[1], pixel[0]))
        rows += row + bytes(stride - len(row))
    info = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 24, 0, len(rows),
                       2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(rows), 0, 0, 14 + len(info))
    return header + info + bytes(rows)


def _icon_image(canvas):
    """One icon image: 32-bit BGRA colours, then the AND mask, both bottom-up."""
    w, h = canvas.width, canvas.height
    colours = bytearray()
    mask_stride = ((w + 31) // 32) * 4
    mask = bytearray()
    for y in reversed(range(h)):
        bits = 0
        for x in range(w):
            i = y * w + x
            alpha = _byte(canvas.a[i] * 255.0)
            if alpha:
                colours += bytes((_byte(canvas.b[i]), _byte(canvas.g[i]), _byte(canvas.r[i])))
                colours.append(alpha)
            else:
                colours += bytes(4)
            bits = (bits << 1) | (0 if alpha else 1)
        mask += bits.to_bytes((w + 7) // 8, "big").ljust(mask_stride, b"\0")
    info = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, len(colours) + len(mask),
                       0, 0, 0, 0)
    return info + bytes(colours) + bytes(mask)


def ico_bytes(canvases):
    images = [_icon_image(c) for c in canvases]
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for canvas, image in zip(canvases, images):
        data += struct.pack("<BBBBHHII", canvas.width % 256, canvas.height % 256, 0, 0, 1, 32,
                            len(image), offset)
        offset += len(image)
    return data + b"".join(images)
