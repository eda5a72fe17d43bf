"""Box-drawing, shade and block characters drawn as strokes on the font's cell, so that
neighbouring cells join into continuous lines."""

from fontgen.hershey import CELL_BOTTOM, CELL_TOP, Glyph
from fontgen.strokes import clipped_diagonals, hatched

DOUBLE_GAP = 3  # half the distance between the two lines of a double line

# Arms of each box-drawing character: (up, down, left, right), 0 none, 1 single, 2 double.
ARMS = {
    "│": (1, 1, 0, 0), "┤": (1, 1, 1, 0), "╡": (1, 1, 2, 0), "╢": (2, 2, 1, 0),
    "╖": (0, 2, 1, 0), "╕": (0, 1, 2, 0), "╣": (2, 2, 2, 0), "║": (2, 2, 0, 0),
    "╗": (0, 2, 2, 0), "╝": (2, 0, 2, 0), "╜": (2, 0, 1, 0), "╛": (1, 0, 2, 0),
    "┐": (0, 1, 1, 0), "└": (1, 0, 0, 1), "┴": (1, 0, 1, 1), "┬": (0, 1, 1, 1),
    "├": (1, 1, 0, 1), "─": (0, 0, 1, 1), "┼": (1, 1, 1, 1), "╞": (1, 1, 0, 2),
    "╟": (2, 2, 0, 1), "╚": (2, 0, 0, 2), "╔": (0, 2, 0, 2), "╩": (2, 0, 2, 2),
    "╦": (0, 2, 2, 2), "╠": (2, 2, 0, 2), "═": (0, 0, 2, 2), "╬": (2, 2, 2, 2),
    "╧": (1, 0, 2, 2), "╨": (2, 0, 1, 1), "╤": (0, 1, 2, 2), "╥": (0, 2, 1, 1),
    "╙": (2, 0, 0, 1), "╘": (1, 0, 0, 2), "╒": (0, 1, 0, 2), "╓": (0, 2, 0, 1),
    "╫": (2, 2, 1, 1), "╪": (1, 1, 2, 2), "┘": (1, 0, 1, 0), "┌": (0, 1, 0, 1),
}
SHADES = {"░": (6, False), "▒": (4, True), "▓": (2, True)}  # spacing, both diagonals
BLOCKS = "█▄▌▐▀"


def covers(character):
    return character in ARMS or character in SHADES or character in BLOCKS


def glyph(character, width):
    if character in ARMS:
        return Glyph(width, box_strokes(ARMS[character], width))
    if character in SHADES:
        spacing, both = SHADES[character]
        strokes = clipped_diagonals(0, CELL_TOP, width, CELL_BOTTOM, spacing, 1)
        if both:
            strokes += clipped_diagonals(0, CELL_TOP, width, CELL_BOTTOM, spacing, -1)
        return Glyph(width, strokes)
    middle = (CELL_TOP + CELL_BOTTOM) / 2
    left, top, right, bottom = {
        "█": (0, CELL_TOP, width, CELL_BOTTOM), "▄": (0, middle, width, CELL_BOTTOM),
        "▌": (0, CELL_TOP, width / 2, CELL_BOTTOM), "▐": (width / 2, CELL_TOP, width, CELL_BOTTOM),
        "▀": (0, CELL_TOP, width, middle)}[character]
    return Glyph(width, hatched(left, top, right, bottom, 0.5))


def box_strokes(arms, width):
    """Each arm runs from its cell edge to where it meets the other arms: a double line's
    inner line stops at the near line of a double arm beside it, its outer line runs on to
    make the corner; a single line crosses only a single line going straight through."""
    up, down, left, right = arms
    cx, cy, gap = width / 2, (CELL_TOP + CELL_BOTTOM) / 2, DOUBLE_GAP
    strokes = []
    # Vertical arms: (style, edge y, direction from the edge towards the centre).
    for style, edge, sign, opposite in ((up, CELL_TOP, 1, down), (down, CELL_BOTTOM, -1, up)):
        for offset, stop in arm_lines(style, opposite, left, right, sign):
            strokes.append([(cx + offset * gap, edge), (cx + offset * gap, cy + stop * gap)])
    for style, edge, sign, opposite in ((left, 0, 1, right), (right, width, -1, left)):
        for offset, stop in arm_lines(style, opposite, up, down, sign):
            strokes.append([(edge, cy + offset * gap), (cx + stop * gap, cy + offset * gap)])
    return strokes


def arm_lines(style, opposite, before, after, sign):
    """The lines of one arm as (offset across the arm, stop along it), both in DOUBLE_GAP
    units from the centre. `before`/`after` are the crossing arms on the side of negative and
    positive offsets; `sign` is +1 when the arm comes from the negative side (top or left)."""
    if style == 0:
        return []
    crossing = (before, after)
    if style == 1:
        if opposite == 1 or 2 not in crossing:
            return [(0, 0)]
        through = before == 2 and after == 2
        return [(0, -sign if through else sign)]
    lines = []
    for offset, beside, other in ((-1, before, after), (1, after, before)):
        if beside == 2:
            stop = -sign
        elif beside == 1:
            stop = 0
        else:
            stop = sign if other == 2 else 0
        lines.append((offset, stop))
    return lines
