"""Whether a window on the screen shows a snapshot of the program whole and crisp.

window_picture.py SCREEN.rgb SCREEN_WIDTH PICTURE.rgb PICTURE_WIDTH PICTURE_HEIGHT X Y WIDTH HEIGHT

SCREEN.rgb is the whole screen and PICTURE.rgb the program's snapshot, both as raw 8-bit red,
green and blue; X Y WIDTH HEIGHT is the window's client area on the screen. The picture must
fill the largest rectangle of its proportions centred in the window, black around it. At a
whole factor every screen pixel is the picture's pixel under it. Otherwise (the window's sharp
step: whole pixels, then smooth scaling that softens only their edges) a screen pixel whose
picture pixels within one screen pixel around it are all of one colour is that colour, and any
other lies channel by channel between those colours. Exit 0 when it holds; else prints how
many pixels do not, and the first few, and exits 1.
"""
import sys


def fitted(content_width, content_height, width, height):
    """The largest size with the content's proportions in width × height."""
    if width * content_height <= height * content_width:
        return width, width * content_height // content_width
    return height * content_width // content_height, height


def reach(place_size, picture_size):
    """For each screen position across the place: the first and last picture positions that
    its pixel covers (widened by a twentieth of a pixel, for the scaler's rounding), and the
    one under its centre."""
    scale = place_size / picture_size
    spans = []
    for position in range(place_size):
        first = max(0, int((position - 0.05) / scale))
        last = min(picture_size - 1, int((position + 1.05) / scale))
        spans.append((first, last, min(picture_size - 1, int((position + 0.5) / scale))))
    return spans


def wrong_pixels(screen, screen_width, picture, picture_width, picture_height, window):
    x0, y0, width, height = window
    place_width, place_height = fitted(picture_width, picture_height, width, height)
    left, top = x0 + (width - place_width) // 2, y0 + (height - place_height) // 2
    whole = place_width % picture_width == 0 and place_width == place_height * picture_width // picture_height
    columns = reach(place_width, picture_width)
    rows = reach(place_height, picture_height)

    def shown(x, y):
        at = 3 * (y * screen_width + x)
        return screen[at:at + 3]

    def colour(x, y):
        at = 3 * (y * picture_width + x)
        return picture[at:at + 3]

    wrong = []
    for y in range(y0, y0 + height):
        for x in range(x0, x0 + width):
            inside = left <= x < left + place_width and top <= y < top + place_height
            if not inside:
                if shown(x, y) != b"\0\0\0":
                    wrong.append((x, y, "not black"))
                continue
            first_x, last_x, under_x = columns[x - left]
            first_y, last_y, under_y = rows[y - top]
            if whole:
                if shown(x, y) != colour(under_x, under_y):
                    wrong.append((x, y, "not the pixel under it"))
                continue
            around = {colour(px, py) for px in range(first_x, last_x + 1)
                      for py in range(first_y, last_y + 1)}
            got = shown(x, y)
            if len(around) == 1:
                if got not in around:
                    wrong.append((x, y, "not the colour all around"))
            elif any(not min(c[i] for c in around) <= got[i] <= max(c[i] for c in around)
                     for i in range(3)):
                wrong.append((x, y, "no blend of the colours around"))
    return wrong


def main():
    screen = open(sys.argv[1], "rb").read()
    screen_width = int(sys.argv[2])
    picture = open(sys.argv[3], "rb").read()
    picture_width, picture_height = int(sys.argv[4]), int(sys.argv[5])
    window = tuple(int(v) for v in sys.argv[6:10])
    screen_height = len(screen) // (3 * screen_width)
    x, y, width, height = window
    if x < 0 or y < 0 or x + width > screen_width or y + height > screen_height:
        print(f"the window ({x}, {y}, {width}×{height}) is not all on the "
              f"{screen_width}×{screen_height} screen")
        return 1
    wrong = wrong_pixels(screen, screen_width, picture, picture_width, picture_height, window)
    if wrong:
        print(f"{len(wrong)} pixels wrong, first {wrong[:4]}")
        return 1
    return 0


sys.exit(main())
