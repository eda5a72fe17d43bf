"""Runs the binary's terminal display on a pseudo-terminal of our own that plays a graphics
terminal, and checks the pictures it is sent against the framebuffer.

pty_pictures.py BINARY KIND WORK: KIND is "sixel" (the device attributes list sixels and the
largest sixel picture is answered), "sixel-unsized" (sixels, the largest picture not answered,
as Debian 12's xterm), "kitty" (the kitty graphics query is answered) or "none" (neither: the
symbol mosaic). The run goes from the title to a drawing to the end, with the keys of the
headless run whose snapshots in WORK/shots give the framebuffers: one picture for each graphics
screen the program waited on, each exactly the framebuffer enlarged by the largest whole factor
that fits the terminal's pixels and what it takes (xterm's 1000×1000 when it does not say), in
the 16 colours of the screen. Prints what differs and exits 1 on a failure.
"""
import base64
import fcntl
import os
import re
import select
import signal
import struct
import subprocess
import sys
import termios
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from screen_pictures import VGA, ppm_pixels  # noqa: E402

COLUMNS, ROWS, CELL_WIDTH, CELL_HEIGHT = 100, 32, 16, 32  # 1600×1024 pixels: room for 2×
# Sixel colours are whole percents: 170 comes back as 171, 85 as 84.
SIXEL_TOLERANCE = 3
ANSWERS = {
    "sixel": b"\x1b[?2;0;2000;2000S\x1b[?62;4;22c",
    "sixel-unsized": b"\x1b[?62;4;22c",
    "kitty": b"\x1b_Gi=31;OK\x1b\\\x1b[?62;22c",
    "none": b"\x1b[?62;22c",
}
# The factor each kind's pictures are enlarged by: twice fits the window, but not in the
# 1000×1000 of a sixel terminal that did not say how large a picture it takes.
FACTORS = {"sixel": 2, "sixel-unsized": 1, "kitty": 2}
# Typed after the title screen, then after the drawing (as in the headless key file).
KEYS_AFTER_TITLE = b" 0 0 -50 40 30 5 10\rnn"
KEYS_AFTER_DRAWING = b" nn "
QUIET_SECONDS = 0.5

SIXEL = re.compile(rb"\x1bP[0-9;]*q.*?\x1b\\", re.S)
KITTY = re.compile(rb"\x1b_G([^;\x1b]*);([^\x1b]*)\x1b\\")

failures = []


def run(binary, kind, work):
    """The bytes the display wrote, its exit status and standard error."""
    leader, follower = os.openpty()
    fcntl.ioctl(follower, termios.TIOCSWINSZ,
                struct.pack("HHHH", ROWS, COLUMNS, COLUMNS * CELL_WIDTH, ROWS * CELL_HEIGHT))
    env = dict(os.environ, TERM="xterm-256color", LC_ALL="C.UTF-8")
    for name in ("KITTY_WINDOW_ID", "TERM_PROGRAM", "VTE_VERSION", "TMUX", "COLORTERM"):
        env.pop(name, None)
    stderr = open(os.path.join(work, f"{kind}.stderr"), "wb")
    process = subprocess.Popen([binary, "--display=terminal"], stdin=follower, stdout=follower,
                               stderr=stderr, env=env, cwd=work, start_new_session=True,
                               preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
    os.close(follower)
    output = bytearray()
    answered = False
    keys = [KEYS_AFTER_TITLE, KEYS_AFTER_DRAWING]
    deadline = time.monotonic() + 60
    quiet_since = time.monotonic()
    while time.monotonic() < deadline and process.poll() is None:
        ready, _, _ = select.select([leader], [], [], 0.1)
        if ready:
            try:
                chunk = os.read(leader, 1 << 16)
            except OSError:  # the display closed the terminal
                break
            output += chunk
            quiet_since = time.monotonic()
        if not answered and b"\x1b[c" in output:
            os.write(leader, ANSWERS[kind])
            answered = True
        # Nothing written for a while: the display waits for a key.
        if keys and answered and time.monotonic() - quiet_since > QUIET_SECONDS:
            os.write(leader, keys.pop(0))
            quiet_since = time.monotonic()
    # What the display wrote just before its end is still to be read.
    while select.select([leader], [], [], 0.5)[0]:
        try:
            chunk = os.read(leader, 1 << 16)
        except OSError:  # the display closed the terminal
            break
        if not chunk:
            break
        output += chunk
    # The pty gives an error once the display has closed it, maybe just before the end.
    try:
        status = process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        process.send_signal(signal.SIGTERM)
        failures.append(f"{kind}: the run did not end")
        status = process.wait()
    os.close(leader)
    stderr.close()
    return bytes(output), status, open(os.path.join(work, f"{kind}.stderr"), "rb").read()


def kitty_pictures(output):
    """Each kitty picture transmitted, as (width, height, RGB bytes)."""
    pictures, current, fields = [], None, {}
    for keys, payload in KITTY.findall(output):
        chunk_fields = dict(item.split(b"=", 1) for item in keys.split(b",") if b"=" in item)
        if chunk_fields.get(b"a") == b"q":
            continue
        if chunk_fields.get(b"a") == b"T":
            fields, current = chunk_fields, bytearray()
        if current is None:
            continue
        current += payload
        if chunk_fields.get(b"m", b"0") == b"0":
            data = base64.b64decode(bytes(current))
            if fields.get(b"f") == b"100":
                pictures.append(ppm_pixels("png:-", data))
            elif fields.get(b"f") == b"24":
                pictures.append((int(fields[b"s"]), int(fields[b"v"]), data))
            else:
                failures.append(f"kitty: format {fields.get(b'f')!r}, neither PNG nor RGB")
            current = None
    return pictures


def sixel_pictures(kind, output, work):
    """Each sixel picture sent, decoded; its files named after the kind, whose runs go side by
    side in the same directory."""
    pictures = []
    for number, picture in enumerate(SIXEL.findall(output)):
        path = os.path.join(work, f"{kind}-picture{number}.six")
        open(path, "wb").write(picture)
        png = os.path.join(work, f"{kind}-picture{number}.png")
        subprocess.run(["convert", "sixel:" + path, "png:" + png], check=True)
        pictures.append(ppm_pixels(png))
    return pictures


def compare(kind, what, picture, framebuffer, tolerance):
    """Every picture pixel is the framebuffer pixel it lies over, in one of the 16 colours."""
    width, height, rgb = picture
    fb_width, fb_height, fb = framebuffer
    factor = FACTORS[kind]
    if (width, height) != (fb_width * factor, fb_height * factor):
        failures.append(f"{kind} {what}: {width}×{height}, expected {fb_width * factor}×"
                        f"{fb_height * factor} (the framebuffer times {factor})")
        return
    near = {}
    wrong, off_palette = 0, 0
    for y in range(height):
        row = y // factor * fb_width
        for x in range(width):
            at = 3 * (y * width + x)
            got = rgb[at:at + 3]
            source = 3 * (row + x // factor)
            expected = fb[source:source + 3]
            if got == expected:
                continue
            key = (bytes(got), bytes(expected))
            if key not in near:
                near[key] = all(abs(a - b) <= tolerance for a, b in zip(got, expected))
                if not near[key] and not any(
                        all(abs(a - b) <= tolerance for a, b in zip(got, colour)) for colour in VGA):
                    off_palette += 1
                    if off_palette <= 3:
                        failures.append(f"{kind} {what}: colour {tuple(got)} is none of the 16")
            if not near[key]:
                wrong += 1
                if wrong <= 3:
                    failures.append(f"{kind} {what}: pixel ({x}, {y}) is {tuple(got)}, the "
                                    f"framebuffer's ({x // factor}, {y // factor}) "
                                    f"{tuple(expected)}")
    if wrong > 3:
        failures.append(f"{kind} {what}: {wrong} pixels differ in all")


def main():
    binary, kind, work = sys.argv[1], sys.argv[2], sys.argv[3]
    shots = os.path.join(work, "shots")
    graphics = sorted(name for name in os.listdir(shots) if name.endswith(".png")
                      and not os.path.exists(os.path.join(shots, name[:-4] + ".txt")))
    framebuffers = [(name, ppm_pixels(os.path.join(shots, name))) for name in graphics]
    output, status, stderr = run(binary, kind, work)
    if status != 0 or stderr:
        failures.append(f"{kind}: status {status}, standard error {stderr!r}")
    if kind == "none":
        if SIXEL.search(output) or b"\x1b_Ga=T" in output:
            failures.append("none: a pixel picture was sent to a terminal without graphics")
    else:
        pictures = kitty_pictures(output) if kind == "kitty" else sixel_pictures(kind, output, work)
        if len(pictures) != len(framebuffers):
            failures.append(f"{kind}: {len(pictures)} pictures for the {len(framebuffers)} "
                            "graphics screens the program waited on")
        tolerance = SIXEL_TOLERANCE if kind.startswith("sixel") else 0
        for picture, (name, framebuffer) in zip(pictures, framebuffers):
            compare(kind, f"picture of {name}", picture, framebuffer, tolerance)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
