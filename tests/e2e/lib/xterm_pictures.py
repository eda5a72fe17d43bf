"""Waits until a terminal under Xvfb shows the picture of a headless snapshot.

xterm_pictures.py XWD PNG LEFT TOP WIDTH HEIGHT SECONDS: the picture of the snapshot PNG at
WIDTH × HEIGHT (enlarged by a whole factor, or shrunk keeping its lines: screen_pictures.py), in
the colours a sixel terminal shows (the palette sent in whole percents), at (LEFT, TOP) of the
Xvfb screen that Xvfb keeps in the XWD file. Exit 0 once every pixel is exactly that, but the
cursor of a text screen; else, after SECONDS, prints what differs and exits 1.
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from screen_pictures import (SIXEL_SHOWN, differing_pixels, only_a_cursor,  # noqa: E402
                             picture_rgb, ppm_pixels)
from xwd_screen import xwd_rows  # noqa: E402


def main():
    xwd, png = sys.argv[1], sys.argv[2]
    left, top, width, height, seconds = map(int, sys.argv[3:8])
    snapshot = ppm_pixels(png)
    wanted = picture_rgb(snapshot, width, height, SIXEL_SHOWN)
    text_screen = snapshot[1] == 400
    deadline = time.monotonic() + seconds
    while True:
        differing = differing_pixels(b"".join(xwd_rows(xwd, left, top, width, height)), wanted, width)
        if not differing or (text_screen and only_a_cursor(differing, width, height)):
            cursor = ", but the cursor" if differing else ""
            print(f" the {width}×{height} picture of {os.path.basename(png)}{cursor}")
            return 0
        if time.monotonic() > deadline:
            print(f"  {len(differing)} pixels of the {width}×{height} picture of "
                  f"{os.path.basename(png)} differ (first {differing[:5]})")
            return 1
        time.sleep(0.2)


sys.exit(main())
