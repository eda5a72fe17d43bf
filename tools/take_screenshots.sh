#!/usr/bin/env bash
# Takes the README's screenshots under Xvfb: a drawing in the program's window, the form and a
# drawing in xterm, as a symbol mosaic and as a sixel picture. Run on purpose (the tests do not):
# tools/take_screenshots.sh [BINARY] with BINARY build/roteval by default, built with the window
# and terminal displays. Writes docs/screenshot-window.png, docs/screenshot-terminal.png,
# docs/screenshot-terminal-drawing.png and docs/screenshot-terminal-sixel.png.
set -uo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
binary=$(realpath "${1:-$source_dir/build/roteval}")
docs="$source_dir/docs"

die() { echo "take_screenshots: $*" >&2; exit 1; }
[ -x "$binary" ] || die "no program at $binary (build it first: make)"
for tool in Xvfb xdotool xterm python3 fc-list; do
  command -v "$tool" >/dev/null ||
    die "$tool is missing (apt-get install xvfb xdotool xterm python3 fontconfig)"
done
fc-list | grep -q "DejaVu Sans Mono" || die "DejaVu Sans Mono is missing (apt-get install fonts-dejavu-core)"

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb keeps its screen in an XWD file, read directly: no screenshot tool needed.
mkdir -p "$work/fb"
exec 3> "$work/display-number"
Xvfb -displayfd 3 -screen 0 1600x1200x24 -fbdir "$work/fb" -nolisten tcp 2> "$work/xvfb.log" &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display-number" ] && break; sleep 0.1; done
[ -s "$work/display-number" ] || die "Xvfb did not start: $(cat "$work/xvfb.log")"
DISPLAY=":$(cat "$work/display-number")"
export DISPLAY
unset WAYLAND_DISPLAY
frame="$work/fb/Xvfb_screen0"

cat > "$work/frame.py" <<'EOF'
"""Writes a rectangle of the Xvfb screen (its XWD frame file) as a PNG once it has settled.

frame.py XWD X Y WIDTH HEIGHT FACTOR OUT.png: waits (up to 20 s) until the rectangle shows
more than one colour and has not changed for a second, then writes every FACTOR-th pixel of it
to OUT.png. Exits 1 when it never settles.
"""
import struct, sys, time, zlib
from xwd_screen import xwd_rows

def one_colour(rows):
    first = rows[0][:3]
    return all(row == first * (len(row) // 3) for row in rows)

def settled(path, rectangle):
    deadline = time.monotonic() + 20
    previous, since = None, time.monotonic()
    while time.monotonic() < deadline:
        rows = xwd_rows(path, *rectangle)
        if rows != previous or one_colour(rows):
            previous, since = rows, time.monotonic()
        elif time.monotonic() - since >= 1.0:
            return rows
        time.sleep(0.2)
    return None

def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

def png_bytes(rows):
    """Indexed when there are 256 colours at most (the window's 16: a far smaller file), else RGB."""
    width, height = len(rows[0]) // 3, len(rows)
    colours = sorted({row[i:i + 3] for row in rows for i in range(0, len(row), 3)})
    if len(colours) <= 256:
        index = {colour: n for n, colour in enumerate(colours)}
        raw = b"".join(b"\0" + bytes(index[row[i:i + 3]] for i in range(0, len(row), 3))
                       for row in rows)
        header = struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)
        palette = chunk(b"PLTE", b"".join(colours))
    else:
        # Filter "up": the rows of text and lines mostly repeat the row above.
        raw, above = bytearray(), bytes(len(rows[0]))
        for row in rows:
            raw += b"\2" + bytes((a - b) & 255 for a, b in zip(row, above))
            above = row
        header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
        palette = b""
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + palette +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))

def main():
    xwd, out = sys.argv[1], sys.argv[7]
    left, top, width, height, factor = map(int, sys.argv[2:7])
    rows = settled(xwd, (left, top, width, height))
    if rows is None:
        print(f"the screen at {width}x{height}+{left}+{top} did not settle", file=sys.stderr)
        return 1
    rows = [b"".join(row[x:x + 3] for x in range(0, len(row), 3 * factor)) for row in rows[::factor]]
    with open(out, "wb") as file:
        file.write(png_bytes(rows))
    return 0

sys.exit(main())
EOF

# The pointer in a corner, away from the windows.
xdotool mousemove 1599 1199

# Starts "$@" in directory $1 and finds its window by the process (up to 20 s); sets window,
# X, Y, WIDTH and HEIGHT.
start() {
  local dir=$1
  shift
  mkdir -p "$dir"
  (cd "$dir" && exec "$@") 2> "$dir/stderr.txt" &
  program_pid=$!
  window=$(timeout 20 xdotool search --sync --pid "$program_pid" 2>/dev/null | head -1)
  [ -n "$window" ] || die "no window for $* ($(cat "$dir/stderr.txt"))"
  eval "$(xdotool getwindowgeometry --shell "$window")"
}

keys() { xdotool windowfocus --sync "$window" key --delay 30 "$@"; }
typed() { xdotool windowfocus --sync "$window" type --delay 30 -- "$1"; }

# Writes the rectangle X Y WIDTH HEIGHT, reduced by FACTOR, to $1 once it has settled.
shoot() {
  PYTHONPATH="$source_dir/tests/e2e/lib" python3 "$work/frame.py" "$frame" "$2" "$3" "$4" "$5" "$6" "$1" || die "no shot for $(basename "$1")"
}

# The form's example torsor with 5 points on each side: O = (0, 0, -50), Zs = 40, Zmo = 30,
# step 10, typed after the title screen.
type_torsor() {
  keys space
  for line in 0 0 -50 40 30 5 10; do typed "$line"; keys Return; done
}

# From the form's question: no change, no report; then the drawing again at zoom 2.00.
draw_zoomed() {
  typed "nn"
  shoot "$work/first-drawing.png" "$X" "$Y" "$WIDTH" "$HEIGHT" 1
  keys space
  typed "o"
  for _ in $(seq 10); do keys plus; done
  keys Escape
}

# Leaves the drawing, answers no to the zoom and to another torsor, leaves the farewell and
# waits (up to 10 s) for the program to end.
finish() {
  keys space
  typed "nn"
  sleep 0.5
  keys space
  for _ in $(seq 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
  kill "$program_pid" 2>/dev/null && echo "take_screenshots: the program did not end; stopped it" >&2
  wait "$program_pid" 2>/dev/null
  program_pid=""
}

# 1. The window, cropped to the screen it shows and brought back to its 640×480 pixels.
start "$work/window" "$binary" --display=window
shoot "$work/title.png" "$X" "$Y" "$WIDTH" "$HEIGHT" 1
type_torsor
draw_zoomed
factor=$(( WIDTH / 640 < HEIGHT / 480 ? WIDTH / 640 : HEIGHT / 480 ))
[ "$factor" -ge 1 ] || die "the window is only ${WIDTH}x$HEIGHT"
shoot "$docs/screenshot-window.png" $(( X + (WIDTH - 640 * factor) / 2 )) \
  $(( Y + (HEIGHT - 480 * factor) / 2 )) $(( 640 * factor )) $(( 480 * factor )) "$factor"
finish

# xterm with 256 colours and a UTF-8 font; a VT420 has no sixels, so that a drawing shows as
# the mosaic of Unicode symbols, and a VT340 has them.
terminal() {
  local dir=$1 size=$2 model=${3:-vt420}
  start "$dir" xterm -ti "$model" -tn xterm-256color -u8 -fa "DejaVu Sans Mono" -fs 11 \
    -geometry "$size+0+0" -e env LC_ALL=C.UTF-8 "$binary" --display=terminal
  shoot "$work/title.png" "$X" "$Y" "$WIDTH" "$HEIGHT" 1
}

# 2. The form in a terminal of 80×25, its values typed, at the question that follows them.
terminal "$work/terminal" 80x25
type_torsor
shoot "$docs/screenshot-terminal.png" "$X" "$Y" "$WIDTH" "$HEIGHT" 1
typed "nn"
finish

# 3. A drawing in a larger terminal, where the mosaic has more cells.
terminal "$work/terminal-drawing" 160x56
type_torsor
draw_zoomed
shoot "$docs/screenshot-terminal-drawing.png" "$X" "$Y" "$WIDTH" "$HEIGHT" 1
finish

# 4. The same drawing as a sixel picture, in an xterm playing a VT340 of an ordinary size.
terminal "$work/terminal-sixel" 100x32 vt340
type_torsor
draw_zoomed
shoot "$docs/screenshot-terminal-sixel.png" "$X" "$Y" "$WIDTH" "$HEIGHT" 1
finish

ls -l "$docs"/screenshot-*.png
