"""Geometry on stroked glyphs: moving, scaling and thickening polylines."""

import math

from fontgen.hershey import Glyph


def moved(strokes, dx, dy):
    return [[(x + dx, y + dy) for x, y in stroke] for stroke in strokes]


def scaled(strokes, factor, origin_x, origin_y):
    return [[(origin_x + (x - origin_x) * factor, origin_y + (y - origin_y) * factor)
             for x, y in stroke] for stroke in strokes]


def turned_over(strokes, centre_x, centre_y):
    """Rotated half a turn about the centre (¿ and ¡ from ? and !)."""
    return [[(2 * centre_x - x, 2 * centre_y - y) for x, y in stroke] for stroke in strokes]


def ink_box(strokes):
    xs = [x for stroke in strokes for x, _ in stroke]
    ys = [y for stroke in strokes for _, y in stroke]
    return min(xs), min(ys), max(xs), max(ys)


def thickened(strokes, offsets):
    """Each stroke repeated at the offsets, so that drawn strokes match a font's weight."""
    return [moved([stroke], dx, dy)[0] for stroke in strokes for dx, dy in offsets]


def circle(centre_x, centre_y, radius, steps=10):
    return [[(centre_x + radius * math.cos(2 * math.pi * i / steps),
              centre_y + radius * math.sin(2 * math.pi * i / steps)) for i in range(steps + 1)]]


def hatched(left, top, right, bottom, spacing):
    """Horizontal lines filling a rectangle: a solid block as strokes."""
    count = max(1, round((bottom - top) / spacing))
    return [[(left, top + (bottom - top) * i / count), (right, top + (bottom - top) * i / count)]
            for i in range(count + 1)]


def clipped_diagonals(left, top, right, bottom, spacing, slope):
    """Parallel lines y = slope·x + c (slope ±1) across a rectangle, for the shade characters."""
    lines = []
    width, height = right - left, bottom - top
    c = -width if slope > 0 else 0.0
    while c <= height + (width if slope < 0 else 0):
        points = []
        for x in (0.0, width):
            y = slope * x + c
            if 0 <= y <= height:
                points.append((x, y))
        for y in (0.0, height):
            x = (y - c) / slope
            if 0 < x < width:
                points.append((x, y))
        points = sorted(set(points))
        if len(points) >= 2:
            lines.append([(left + points[0][0], top + points[0][1]),
                          (left + points[-1][0], top + points[-1][1])])
        c += spacing
    return lines


def joined(first, second, overlap):
    """Two glyphs written one after the other, the second moved left by `overlap` (æ, ₧)."""
    shift = first.advance - overlap
    return Glyph(shift + second.advance, first.strokes + moved(second.strokes, shift, 0))
