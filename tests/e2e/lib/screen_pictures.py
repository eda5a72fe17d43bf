"""The pictures the terminal display should send of a screen, made here from the headless
snapshot of the same screen, for the tests to compare a terminal's pictures with.

A picture is the snapshot enlarged by a whole factor, or, where the terminal is too small for
it, shrunk: each picture pixel shows, of the colours of the snapshot's pixels in its block, the
one that covers the least of the whole snapshot, so that no line one pixel thin is lost.
"""
import re
import subprocess

VGA = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170),
       (170, 85, 0), (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255),
       (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255)]
INDEX_OF = {colour: index for index, colour in enumerate(VGA)}


def ppm_pixels(path_or_format, data=None):
    """Width, height and the RGB bytes of a picture, read through ImageMagick's convert."""
    args = ["convert", path_or_format, "-depth", "8", "ppm:-"]
    out = subprocess.run(args, input=data, capture_output=True, check=True).stdout
    match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", out)
    width, height = int(match.group(1)), int(match.group(2))
    return width, height, out[match.end():]


def sixel_channel(channel):
    """A channel as a sixel terminal shows it: sent in whole percent, read back to 0..255."""
    percent = (channel * 100 + 127) // 255
    return (percent * 255 + 50) // 100


SIXEL_SHOWN = [tuple(sixel_channel(c) for c in colour) for colour in VGA]


def palette_indices(picture):
    """A snapshot's pixels as palette indices, row by row."""
    width, height, rgb = picture
    return [[INDEX_OF[tuple(rgb[3 * (y * width + x):3 * (y * width + x) + 3])]
             for x in range(width)] for y in range(height)]


def picture_indices(snapshot, width, height):
    """The palette indices of the picture of `snapshot` (width, height, RGB) at width × height."""
    source = palette_indices(snapshot)
    source_width, source_height = snapshot[0], snapshot[1]
    if width >= source_width:
        factor = width // source_width
        return [[source[y // factor][x // factor] for x in range(width)] for y in range(height)]
    counts = [0] * 16
    for row in source:
        for index in row:
            counts[index] += 1
    rarity = sorted(range(16), key=lambda index: (counts[index], index))
    rank = {index: position for position, index in enumerate(rarity)}
    picture = [[None] * width for _ in range(height)]
    for y in range(source_height):
        for x in range(source_width):
            px, py = x * width // source_width, y * height // source_height
            here = source[y][x]
            if picture[py][px] is None or rank[here] < rank[picture[py][px]]:
                picture[py][px] = here
    return picture


def picture_rgb(snapshot, width, height, palette=VGA):
    """The picture as RGB bytes, each index in the colour `palette` gives it."""
    rows = picture_indices(snapshot, width, height)
    return b"".join(bytes(channel for index in row for channel in palette[index]) for row in rows)


def differing_pixels(got, wanted, width, tolerance=0):
    """The (x, y) of each pixel whose channels differ by more than `tolerance`."""
    differing = []
    for at in range(0, min(len(got), len(wanted)), 3):
        if any(abs(a - b) > tolerance for a, b in zip(got[at:at + 3], wanted[at:at + 3])):
            differing.append(((at // 3) % width, (at // 3) // width))
    return differing


def source_span(at, size, source_size):
    """The snapshot's pixels along a side that picture pixel `at` shows, the picture `size` and
    the snapshot `source_size` long."""
    if size >= source_size:
        factor = size // source_size
        return range(at // factor, at // factor + 1)
    return range(-(-at * source_size // size), -(-(at + 1) * source_size // size))


def only_a_cursor(differing, width, height):
    """True when every pixel that differs shows some of the two bottom rows of one and the same
    cell of a text screen (640×400, cells of 8×16) shown at width × height: the cursor, which
    the snapshots leave out."""
    cells = None
    for x, y in differing:
        here = {(sx // 8, sy // 16) for sx in source_span(x, width, 640)
                for sy in source_span(y, height, 400) if sy % 16 >= 14}
        cells = here if cells is None else cells & here
        if not cells:
            return False
    return True
