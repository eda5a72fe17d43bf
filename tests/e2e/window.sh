#!/usr/bin/env bash
# The binary on the window display under Xvfb: the whole example run typed through XTEST, the
# window's pixels compared with the headless snapshots of the same screens, then the window
# closed, status 0 and the report written. Arguments: the binary, the source directory.
# Exit 77 when it cannot run here (no Xvfb, xdotool or python3, or no window display built).
set -uo pipefail

binary=$(realpath "$1")
source_dir=$(realpath "$2")
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
done
cache="$(dirname "$binary")/CMakeCache.txt"
if [ -f "$cache" ] && ! grep -q "^SDL2_FOUND:INTERNAL=1" "$cache"; then
  echo "the binary was built without the window display: skipped"; exit 77
fi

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

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The example run: title key; O = (0, 0, -50), Zs = 40, Zmo = 30, N = 2, step 10; no change,
# a report; a key after the drawing; no zoom change, no other torsor; a key after the farewell.
headless="$work/headless"
mkdir -p "$headless"
printf ' 0\r0\r-50\r40\r30\r2\r10\rno nn ' > "$work/keys"
(cd "$headless" && "$binary" --keys "$work/keys" --snapshots "$headless/snapshots") ||
  { echo "FAIL: the headless run of the same keys failed"; exit 1; }

# Xvfb keeps its screen in an XWD file, read directly: no screenshot tool needed.
mkdir -p "$work/fb"
exec 3> "$work/display-number"
Xvfb -displayfd 3 -screen 0 1600x1200x24 -fbdir "$work/fb" -nolisten tcp 2> "$work/xvfb.log" &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display-number" ] && break; sleep 0.1; done
[ -s "$work/display-number" ] || { echo "Xvfb did not start: skipped"; cat "$work/xvfb.log"; exit 77; }
export DISPLAY=":$(cat "$work/display-number")"
unset WAYLAND_DISPLAY

cat > "$work/screen.py" <<'EOF'
"""Compares the ROTEVAL window on the Xvfb screen with a headless snapshot (PNG).

screen.py XWD PNG X Y WIDTH HEIGHT: the window's client area; exit 0 when every screen pixel
of the snapshot is shown as a whole block of the window's factor, centred, allowing only the
text cursor (the two bottom rows of one cell) to differ; else prints what differs.
"""
import struct, sys, zlib

def read_png(path):
    data = open(path, "rb").read()
    at, chunks = 8, {}
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        chunks.setdefault(kind, []).append(data[at + 8:at + 8 + length])
        at += 12 + length
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[b"IHDR"][0])
    assert depth == 8 and colour == 2 and interlace == 0, "an 8-bit RGB PNG expected"
    raw = zlib.decompress(b"".join(chunks[b"IDAT"]))
    stride, rows, previous = width * 3, [], bytearray(width * 3)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 3] if i >= 3 else 0
            up, corner = previous[i], previous[i - 3] if i >= 3 else 0
            if kind == 1: line[i] = (line[i] + left) & 255
            elif kind == 2: line[i] = (line[i] + up) & 255
            elif kind == 3: line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, rows

def read_xwd(path):
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    masks, colours = fields[14:17], fields[19]
    assert bits_per_pixel == 32, "a 32-bit XWD screen expected"
    pixels = data[header_size + 12 * colours:]
    order = "<" if byte_order == 0 else ">"
    shifts = [(m & -m).bit_length() - 1 for m in masks]
    def pixel(x, y):
        (value,) = struct.unpack_from(order + "I", pixels, y * bytes_per_line + 4 * x)
        return tuple((value & m) >> s for m, s in zip(masks, shifts))
    return width, height, pixel

def main():
    xwd, png = sys.argv[1], sys.argv[2]
    left, top, width, height = map(int, sys.argv[3:7])
    _, _, shown = read_xwd(xwd)
    content_width, content_height, rows = read_png(png)
    factor = max(1, min(width // content_width, height // content_height))
    x0 = left + (width - content_width * factor) // 2
    y0 = top + (height - content_height * factor) // 2
    differing = set()
    for y in range(content_height):
        for x in range(content_width):
            wanted = tuple(rows[y][3 * x:3 * x + 3])
            corners = ((0, 0), (factor - 1, factor - 1))
            if any(shown(x0 + x * factor + dx, y0 + y * factor + dy) != wanted for dx, dy in corners):
                differing.add((x, y))
    cells = {(x // 8, y // 16) for x, y in differing}
    cursor_only = (content_height == 400 and len(cells) == 1 and
                   all(y % 16 >= 14 for _, y in differing))
    if differing and not cursor_only:
        sample = sorted(differing)[:5]
        print(f"  {len(differing)} pixels differ at factor {factor} (first {sample})")
        sys.exit(1)
    print(f"  same pixels at factor {factor}" + (" but the cursor" if differing else ""))

main()
EOF

# The headless snapshots of the form (its last state, waiting for "Modifier les données")
# and of the finished drawing (the first drawing after the form).
snapshots="$headless/snapshots"
title_png="$snapshots/0001.png"
form_txt=$(grep -l "Modifier les donn" "$snapshots"/*.txt | head -1)
[ -n "$form_txt" ] || { echo "FAIL: no snapshot of the form's question"; exit 1; }
form_png="${form_txt%.txt}.png"
drawing_png=""
for png in "$snapshots"/*.png; do
  [[ $png > $form_png && ! -e ${png%.png}.txt ]] && { drawing_png=$png; break; }
done
[ -n "$drawing_png" ] || { echo "FAIL: no snapshot of the drawing"; exit 1; }

run="$work/window"
mkdir -p "$run"
(cd "$run" && exec "$binary" --display=window) 2> "$run/stderr.txt" &
program_pid=$!
window=$(timeout 20 xdotool search --sync --name '^ROTEVAL$' | head -1)
[ -n "$window" ] || { echo "FAIL: no window titled ROTEVAL"; cat "$run/stderr.txt"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "window $WIDTH×$HEIGHT at ($X, $Y)"
[ "$WIDTH" -ge 1280 ] && [ "$HEIGHT" -ge 960 ] ||
  fail "the window is $WIDTH×$HEIGHT, not at least 2× on a 1600×1200 screen"

# Waits (up to 10 s) until the window shows the snapshot $1; says what differs otherwise.
expect_screen() {
  local png=$1 what=$2
  for _ in $(seq 50); do
    python3 "$work/screen.py" "$work/fb/Xvfb_screen0" "$png" "$X" "$Y" "$WIDTH" "$HEIGHT" \
      > "$work/compare.out" && { echo "$what:$(cat "$work/compare.out")"; return 0; }
    sleep 0.2
  done
  fail "$what: the window does not show $(basename "$png")"
  cat "$work/compare.out"
}

keys() { xdotool windowfocus --sync "$window" key --delay 30 "$@"; }
typed() { xdotool windowfocus --sync "$window" type --delay 30 "$1"; }

expect_screen "$title_png" "title screen"
keys space
for line in 0 0 -50 40 30 2 10; do typed "$line"; keys Return; done
expect_screen "$form_png" "form"
typed "no"
expect_screen "$drawing_png" "drawing"
keys space n n space

status=""
for _ in $(seq 100); do
  kill -0 "$program_pid" 2>/dev/null || { wait "$program_pid"; status=$?; break; }
  sleep 0.1
done
program_pid=""
[ "$status" = 0 ] || fail "exit status '$status' after the farewell, expected 0"
[ -s "$run/stderr.txt" ] && fail "standard error not empty: $(cat "$run/stderr.txt")"
xdotool search --name '^ROTEVAL$' >/dev/null 2>&1 && fail "the window is still there"

report="$run/KIMVEL0.TXT"
size=$(stat -c %s "$report" 2>/dev/null || echo none)
[ "$size" = 940 ] || fail "KIMVEL0.TXT has $size bytes, expected 940"
cmp -s "$report" "$source_dir/tests/golden/KIMVEL0.TXT" || fail "KIMVEL0.TXT is not the golden report"

[ "$failures" = 0 ] && echo "window display: all checks passed"
[ "$failures" = 0 ]
