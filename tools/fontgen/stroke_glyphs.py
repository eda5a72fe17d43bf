"""The 256 code page 437 glyphs of one stroked font, built from a Hershey font: ASCII from
the font itself, accented letters from their base letter and drawn accents, Greek and
mathematical signs from the Hershey symbol sets, box drawing and blocks drawn on the cell."""

import unicodedata

from fontgen import box_drawing
from fontgen.hershey import (BASELINE, CAP_TOP, CELL_BOTTOM, CELL_TOP, MATH_AXIS, Glyph,
                             read_jhf)
from fontgen.strokes import (circle, hatched, ink_box, joined, moved, scaled, thickened,
                             turned_over)

LOWER_ACCENT = (-7, -11)    # bottom and top of an accent over a small letter
CAPITAL_ACCENT = (-14, -18)  # over a capital

# Signs taken from the Hershey symbol sets: (set, code in that set).
SYMBOLS = {
    "α": ("greek", ord("a")), "ß": ("greek", ord("b")), "Γ": ("greek", ord("G")),
    "π": ("greek", ord("p")), "Σ": ("greek", ord("S")), "σ": ("greek", ord("s")),
    "µ": ("greek", ord("m")), "τ": ("greek", ord("t")), "Φ": ("greek", ord("F")),
    "Θ": ("greek", ord("Q")), "Ω": ("greek", ord("W")), "δ": ("greek", ord("d")),
    "φ": ("greek", ord("f")), "ε": ("greek", ord("e")),
    "∞": ("mathlow", 95), "∩": ("mathlow", 103), "≡": ("mathlow", 64), "±": ("mathlow", 33),
    "≥": ("mathlow", 39), "≤": ("mathlow", 38), "÷": ("mathlow", 120), "°": ("mathlow", 96),
    "·": ("mathlow", 36), "√": ("mathlow", 98),
}
ACCENT_NAMES = {"0300": "grave", "0301": "acute", "0302": "circumflex", "0303": "tilde",
                "0308": "diaeresis", "030A": "ring", "0327": "cedilla"}


CONTROL_PICTURES = " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"


def cp437_character(code):
    """The character code page 437 shows for `code`, control codes as their pictures."""
    if code < 32:
        return CONTROL_PICTURES[code]
    return "⌂" if code == 127 else bytes([code]).decode("cp437")


class StrokeGlyphBuilder:
    """Builds the glyphs of one font. `weight` gives the offsets at which drawn strokes and
    thin symbol strokes are repeated, so that they match the font's own strokes."""

    def __init__(self, base, ascii_overrides, weight):
        self.letters = read_jhf(base)
        self.letters.update(ascii_overrides)
        self.weight = weight
        self.symbol_sets = {name: read_jhf(name) for name in ("greek", "mathlow")}

    def glyph(self, code):
        if code < 32 or code == 255:
            return Glyph(self.letters[32].advance)
        if code < 127:
            return self.letters[code]
        character = cp437_character(code)
        if box_drawing.covers(character):
            return box_drawing.glyph(character, self.box_width())
        if character in SYMBOLS:
            name, index = SYMBOLS[character]
            symbol = self.symbol_sets[name][index]
            return Glyph(symbol.advance, self.drawn(symbol.strokes))
        decomposition = unicodedata.decomposition(character).split()
        if len(decomposition) == 2 and decomposition[1] in ACCENT_NAMES:
            return self.accented(chr(int(decomposition[0], 16)), ACCENT_NAMES[decomposition[1]])
        return self.special(character)

    def drawn(self, strokes):
        return thickened(strokes, self.weight)

    def box_width(self):
        return self.letters[ord("0")].advance

    def letter(self, character):
        if character == "ı":
            return self.dotless_i()
        return self.letters[ord(character)]

    def dotless_i(self):
        i = self.letters[ord("i")]
        stem = [stroke for stroke in i.strokes if max(y for _, y in stroke) > LOWER_ACCENT[0]]
        return Glyph(i.advance, stem)

    def accented(self, base_character, accent):
        if base_character == "i":
            base_character = "ı"
        base = self.letter(base_character)
        left, _, right, _ = ink_box(base.strokes)
        centre = (left + right) / 2
        bottom, top = CAPITAL_ACCENT if base_character.isupper() else LOWER_ACCENT
        return Glyph(base.advance, base.strokes + self.accent(accent, centre, bottom, top))

    def accent(self, name, x, bottom, top):
        middle = (bottom + top) / 2
        if name == "diaeresis":
            return self.dot(x - 2.5, middle) + self.dot(x + 2.5, middle)
        shapes = {
            "acute": [[(x - 1.5, bottom), (x + 1.5, top)]],
            "grave": [[(x + 1.5, bottom), (x - 1.5, top)]],
            "circumflex": [[(x - 3, bottom), (x, top), (x + 3, bottom)]],
            "tilde": [[(x - 3.5, middle + 1), (x - 2.5, middle - 0.5), (x - 1.5, middle - 1),
                       (x - 0.5, middle - 0.5), (x + 0.5, middle + 0.5), (x + 1.5, middle + 1),
                       (x + 2.5, middle + 0.5), (x + 3.5, middle - 1)]],
            "ring": circle(x, middle, 1.8),
            "cedilla": [[(x, BASELINE), (x, BASELINE + 2), (x + 1.5, BASELINE + 2.5),
                         (x + 2, BASELINE + 3.5), (x + 1.5, BASELINE + 4.5), (x, BASELINE + 5),
                         (x - 1.5, BASELINE + 4.5)]],
        }
        return self.drawn(shapes[name])

    def dot(self, x, y):
        """The font's own full stop, centred on (x, y)."""
        strokes = self.letters[ord(".")].strokes
        left, top, right, bottom = ink_box(strokes)
        return moved(strokes, x - (left + right) / 2, y - (top + bottom) / 2)

    def small(self, character, top=CAP_TOP):
        """A letter or digit at a little over half size with its top at `top` (ⁿ ² ª º ½)."""
        glyph = self.letters[ord(character)]
        strokes = scaled(glyph.strokes, 0.55, 0, BASELINE)
        _, ink_top, _, _ = ink_box(strokes)
        return Glyph(glyph.advance * 0.55, moved(strokes, 0, top - ink_top))

    def special(self, character):
        width = self.box_width()
        centre = width / 2
        if character in "æÆ₧":
            first, second = {"æ": "ae", "Æ": "AE", "₧": "Pt"}[character]
            return joined(self.letter(first), self.letter(second), 0.3 * self.letter(first).advance)
        if character in "¿¡":
            glyph = self.letters[ord("?" if character == "¿" else "!")]
            return Glyph(glyph.advance, turned_over(glyph.strokes, glyph.advance / 2,
                                                    (CAP_TOP + BASELINE) / 2))
        if character in "¢¥":
            return self.barred(character)
        if character in "ªº":
            glyph = self.small("a" if character == "ª" else "o", top=-13)
            line = [[(1, -3), (glyph.advance - 1, -3)]]
            return Glyph(glyph.advance, glyph.strokes + self.drawn(line))
        if character in "ⁿ²":
            return self.small("n" if character == "ⁿ" else "2")
        if character in "½¼":
            return self.fraction("2" if character == "½" else "4")
        if character == "≈":
            tilde = self.symbol_sets["mathlow"][127]
            strokes = moved(tilde.strokes, 0, -2.5) + moved(tilde.strokes, 0, 2.5)
            return Glyph(tilde.advance, self.drawn(strokes))
        if character == "∙":
            return Glyph(width * 0.6, self.dot(width * 0.3, MATH_AXIS))
        if character == "■":
            return Glyph(width, hatched(centre - 4.5, MATH_AXIS - 4.5, centre + 4.5,
                                        MATH_AXIS + 4.5, 0.5))
        return Glyph(width, self.drawn(drawn_shapes(centre)[character]))

    def barred(self, character):
        base = self.letter("c" if character == "¢" else "Y")
        left, _, right, _ = ink_box(base.strokes)
        x = (left + right) / 2
        if character == "¢":
            bars = [[(x, -8), (x, 12)]]
        else:
            bars = [[(x - 5, 0), (x + 5, 0)], [(x - 5, 4), (x + 5, 4)]]
        return Glyph(base.advance, base.strokes + self.drawn(bars))

    def fraction(self, denominator):
        width = self.box_width() * 1.4
        one = self.small("1")
        below = self.small(denominator, top=-1)
        slash = [[(width * 0.8, CAP_TOP), (width * 0.2, BASELINE)]]
        strokes = one.strokes + moved(below.strokes, width - below.advance, 0) + self.drawn(slash)
        return Glyph(width, strokes)


def drawn_shapes(x):
    """Signs the Hershey sets lack, drawn on a cell centred on x."""
    return {
        "£": [[(x + 5, -9), (x + 4, -11), (x + 2, -12), (x, -12), (x - 2, -11), (x - 3, -9),
               (x - 3, 6), (x - 4, 8), (x - 6, 9), (x + 6, 9)], [(x - 6, -2), (x + 3, -2)]],
        "ƒ": [[(x + 6, -11), (x + 5, -12), (x + 3, -12), (x + 1, -11), (x, -8), (x - 1, 12),
               (x - 2, 15), (x - 4, 16), (x - 5, 16)], [(x - 3, -5), (x + 4, -5)]],
        "⌐": [[(x - 7, MATH_AXIS + 4), (x - 7, MATH_AXIS), (x + 7, MATH_AXIS)]],
        "¬": [[(x - 7, MATH_AXIS), (x + 7, MATH_AXIS), (x + 7, MATH_AXIS + 4)]],
        "«": [[(x - 1, -4), (x - 5, 0), (x - 1, 4)], [(x + 4, -4), (x, 0), (x + 4, 4)]],
        "»": [[(x - 4, -4), (x, 0), (x - 4, 4)], [(x + 1, -4), (x + 5, 0), (x + 1, 4)]],
        "⌠": [[(x, CELL_BOTTOM), (x, -12), (x + 0.5, -15), (x + 2, -17), (x + 3.5, -17),
               (x + 4.5, -16)]],
        "⌡": [[(x, CELL_TOP), (x, 10), (x - 0.5, 13), (x - 2, 15), (x - 3.5, 15),
               (x - 4.5, 14)]],
        "⌂": [[(x - 6, BASELINE), (x - 6, -2), (x, -8), (x + 6, -2), (x + 6, BASELINE),
               (x - 6, BASELINE)]],
    }


def drawn_ascii(character, advance):
    """^ and ` for fonts whose Hershey set puts other signs at those codes."""
    shapes = {"^": [[(advance / 2 - 4, -7), (advance / 2, -12), (advance / 2 + 4, -7)]],
              "`": [[(advance / 2 - 1.5, -12), (advance / 2 + 1.5, -8)]]}
    return Glyph(advance, shapes[character])
