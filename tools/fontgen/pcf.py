"""Reader of X11 PCF bitmap fonts (the tables a fixed-cell font needs)."""

import gzip
import struct

PCF_ACCELERATORS = 1 << 1
PCF_METRICS = 1 << 2
PCF_BITMAPS = 1 << 3
PCF_BDF_ENCODINGS = 1 << 5
PCF_BDF_ACCELERATORS = 1 << 8

PCF_BYTE_MSB = 1 << 2
PCF_BIT_MSB = 1 << 3
PCF_COMPRESSED_METRICS = 0x100


class Table:
    """One table of the file: its format word decides byte order and padding."""

    def __init__(self, data, offset):
        self.data = data
        self.format = struct.unpack_from("<I", data, offset)[0]
        self.position = offset + 4
        self.order = ">" if self.format & PCF_BYTE_MSB else "<"

    def read(self, kind):
        value = struct.unpack_from(self.order + kind, self.data, self.position)[0]
        self.position += struct.calcsize(kind)
        return value


def read_tables(data):
    if data[:4] != b"\x01fcp":
        raise ValueError("not a PCF font")
    count = struct.unpack_from("<I", data, 4)[0]
    tables = {}
    for i in range(count):
        kind, _format, _size, offset = struct.unpack_from("<IIII", data, 8 + 16 * i)
        tables[kind] = offset
    return tables


def read_metrics(data, offset):
    """(left bearing, right bearing, width, ascent, descent) of every glyph."""
    table = Table(data, offset)
    if table.format & PCF_COMPRESSED_METRICS:
        count = table.read("H")
        return [tuple(table.read("B") - 0x80 for _ in range(5)) for _ in range(count)]
    count = table.read("I")
    metrics = []
    for _ in range(count):
        values = tuple(table.read("h") for _ in range(5))
        table.read("H")  # attributes
        metrics.append(values)
    return metrics


def read_bitmaps(data, offset, metrics):
    """Each glyph's rows as lists of 0/1 pixels, left to right."""
    table = Table(data, offset)
    count = table.read("I")
    offsets = [table.read("I") for _ in range(count)]
    sizes = [table.read("I") for _ in range(4)]
    pad = 1 << (table.format & 3)
    unit = 1 << ((table.format >> 4) & 3)
    start = table.position
    bits_msb = bool(table.format & PCF_BIT_MSB)
    swap_units = unit > 1 and bits_msb != bool(table.format & PCF_BYTE_MSB)
    glyphs = []
    for index in range(count):
        left, right, _width, ascent, descent = metrics[index]
        columns, rows = right - left, ascent + descent
        stride = (columns + 8 * pad - 1) // (8 * pad) * pad
        base = start + offsets[index]
        glyph = []
        for row in range(rows):
            raw = bytearray(data[base + row * stride: base + (row + 1) * stride])
            if swap_units:
                for u in range(0, stride, unit):
                    raw[u:u + unit] = raw[u:u + unit][::-1]
            pixels = []
            for column in range(columns):
                byte = raw[column // 8]
                bit = 7 - column % 8 if bits_msb else column % 8
                pixels.append((byte >> bit) & 1)
            glyph.append(pixels)
        glyphs.append(glyph)
    if sizes[table.format & 3] < max(offsets, default=0):
        raise ValueError("PCF bitmap table shorter than its offsets")
    return glyphs


def read_encodings(data, offset):
    """Character code -> glyph index."""
    table = Table(data, offset)
    min2, max2, min1, max1, _default = (table.read("h") for _ in range(5))
    encoding = {}
    for byte1 in range(min1, max1 + 1):
        for byte2 in range(min2, max2 + 1):
            index = table.read("H")
            if index != 0xFFFF:
                encoding[(byte1 << 8) | byte2] = index
    return encoding


def read_ascent(data, tables):
    offset = tables.get(PCF_BDF_ACCELERATORS, tables.get(PCF_ACCELERATORS))
    table = Table(data, offset)
    table.position += 8  # seven flags and a pad byte
    return table.read("i")


def read_cells(path, width, height):
    """Every encoded character of a fixed-cell PCF font as `height` rows of `width` pixels,
    the glyphs placed on the font's baseline: {code: rows}."""
    with gzip.open(path) if path.endswith(".gz") else open(path, "rb") as source:
        data = source.read()
    tables = read_tables(data)
    metrics = read_metrics(data, tables[PCF_METRICS])
    bitmaps = read_bitmaps(data, tables[PCF_BITMAPS], metrics)
    ascent = read_ascent(data, tables)
    cells = {}
    for code, index in read_encodings(data, tables[PCF_BDF_ENCODINGS]).items():
        left, _right, _w, glyph_ascent, _descent = metrics[index]
        cell = [[0] * width for _ in range(height)]
        for row, pixels in enumerate(bitmaps[index]):
            for column, pixel in enumerate(pixels):
                y, x = ascent - glyph_ascent + row, left + column
                if pixel and 0 <= y < height and 0 <= x < width:
                    cell[y][x] = 1
        cells[code] = cell
    return cells
