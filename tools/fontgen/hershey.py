"""Reader of the Hershey fonts in James Hurt's .jhf format."""

from dataclasses import dataclass, field

HERSHEY_DIR = "/usr/share/hershey-fonts"

# The vertical layout shared by every Hershey font, in Hershey units (y down). The cell of
# the generated fonts reaches from above the capitals' accents to the lowest descenders.
CELL_TOP = -18
CELL_BOTTOM = 16
BASELINE = 9
CAP_TOP = -12
MATH_AXIS = 0  # the bar of + and -


@dataclass
class Glyph:
    """A stroked glyph in Hershey units: x from the left bound, y down, baseline at 9."""
    advance: float
    strokes: list = field(default_factory=list)  # polylines, each a list of (x, y)


def parse_jhf_line(line):
    """One glyph line: number (5), vertex count (3), left and right bounds, then coordinate
    pairs as characters offset from 'R'; " R" lifts the pen."""
    count = int(line[5:8])
    left = ord(line[8]) - ord("R")
    right = ord(line[9]) - ord("R")
    strokes, current = [], []
    for i in range(count - 1):
        pair = line[10 + 2 * i: 12 + 2 * i]
        if pair == " R":
            if current:
                strokes.append(current)
            current = []
            continue
        current.append((ord(pair[0]) - ord("R") - left, ord(pair[1]) - ord("R")))
    if current:
        strokes.append(current)
    return Glyph(float(right - left), strokes)


def read_jhf(name):
    """The glyphs of /usr/share/hershey-fonts/<name>.jhf by character code: the file holds
    the codes 32 onwards, one glyph each, in order."""
    glyphs = {}
    with open(f"{HERSHEY_DIR}/{name}.jhf", encoding="ascii") as source:
        lines = [line.rstrip("\r\n") for line in source if line.strip()]
    for code, line in enumerate(lines, start=32):
        expected = 10 + 2 * (int(line[5:8]) - 1)
        if len(line) != expected:
            raise ValueError(f"{name}.jhf: glyph {code} has {len(line)} characters, not {expected}")
        glyphs[code] = parse_jhf_line(line)
    return glyphs
