#!/usr/bin/env bash
# The binary on the window display under Xvfb: the whole example run typed through XTEST, the
# window's pixels compared with the headless snapshots of the same screens, then the window
# closed, status 0 and the report written. Arguments: the binary, the source directory.
# Exit 77 when it cannot run here (no Xvfb, xdotool or python3, or no window display built).
set -uo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "$0")/lib/common.sh"
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
done
cache="$(dirname "$binary")/CMakeCache.txt"
if [ -f "$cache" ] && ! grep -q "^SDL2_FOUND:INTERNAL=1" "$cache"; then
  echo "the binary was built without the window display: skipped"; exit 77
fi

# The example run: title key; O = (0, 0, -50), Zs = 40, Zmo = 30, N = 2, step 10; no change,
# a report; a key after the drawing; no zoom change, no other torsor; a key after the farewell.
headless="$work/headless"
mkdir -p "$headless"
printf ' 0\r0\r-50\r40\r30\r2\r10\rno nn ' > "$work/keys"
run_program "the headless run" 60 "$headless" "$binary" --keys "$work/keys" \
  --snapshots "$headless/snapshots"
[ "$status" = 0 ] || { fail "the headless run of the same keys: $ended"; exit 1; }

# Xvfb keeps its screen in an XWD file, read directly: no screenshot tool needed.
mkdir -p "$work/fb"
start_xvfb screen -screen 0 1600x1200x24 -fbdir "$work/fb"

cat > "$work/screen.py" <<'EOF'
"""Waits until the ROTEVAL window on the Xvfb screen shows a headless snapshot (PNG).

screen.py XWD PNG X Y WIDTH HEIGHT SECONDS: the window's client area. Exit 0 once every screen
pixel of the snapshot is shown as a block of the window's whole factor, centred (two opposite
corners of each block checked), the text cursor (the two bottom rows of one cell) excepted;
else, after SECONDS, prints what differs and exits 1.
"""
import struct, sys, time, zlib
from xwd_screen import xwd_rows

def read_png(path):
    """Width, height and rows of red, green, blue bytes of a PNG, 8-bit RGB or a palette of
    1 to 8 bits (the snapshots' 4), not interlaced."""
    data = open(path, "rb").read()
    at, chunks = 8, {}
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        chunks.setdefault(kind, []).append(data[at + 8:at + 8 + length])
        at += 12 + length
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[b"IHDR"][0])
    assert interlace == 0 and ((colour == 2 and depth == 8) or
                               (colour == 3 and depth in (1, 2, 4, 8))), "RGB or palette PNG expected"
    step = 3 if colour == 2 else 1  # bytes from a pixel to the one the filters look back at
    stride = width * 3 if colour == 2 else (width * depth + 7) // 8
    raw = zlib.decompress(b"".join(chunks[b"IDAT"]))
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride) if kind else ():
            left = line[i - step] if i >= step else 0
            up, corner = previous[i], previous[i - step] if i >= step else 0
            if kind == 1: line[i] = (line[i] + left) & 255
            elif kind == 2: line[i] = (line[i] + up) & 255
            elif kind == 3: line[i] = (line[i] + (left + up) // 2) & 255
            else:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        previous = line
        if colour == 3:
            palette, per_byte, mask = chunks[b"PLTE"][0], 8 // depth, (1 << depth) - 1
            indices = [(line[x // per_byte] >> (8 - depth * (x % per_byte + 1))) & mask
                       for x in range(width)]
            line = b"".join(palette[3 * i:3 * i + 3] for i in indices)
        rows.append(bytes(line))
    return width, height, rows

def differences(xwd, rows, size, place):
    (content_width, content_height), (x0, y0, factor) = size, place
    shown = xwd_rows(xwd, x0, y0, content_width * factor, content_height * factor)
    differing = []
    for y in range(content_height):
        wanted = tuple(rows[y][c::3] for c in range(3))
        for d in (0, factor - 1):
            # Every factor-th pixel from column d of the enlarged row, channel by channel.
            got = tuple(shown[y * factor + d][3 * d + c::3 * factor] for c in range(3))
            if got != wanted:
                differing += [(x, y) for x in range(content_width)
                              if any(g[x] != w[x] for g, w in zip(got, wanted))]
    return sorted(set(differing))

def main():
    xwd, png = sys.argv[1], sys.argv[2]
    left, top, width, height, seconds = map(int, sys.argv[3:8])
    content_width, content_height, rows = read_png(png)
    factor = max(1, min(width // content_width, height // content_height))
    place = (left + (width - content_width * factor) // 2,
             top + (height - content_height * factor) // 2, factor)
    deadline = time.monotonic() + seconds
    while True:
        differing = differences(xwd, rows, (content_width, content_height), place)
        cells = {(x // 8, y // 16) for x, y in differing}
        cursor_only = (content_height == 400 and len(cells) == 1 and
                       all(y % 16 >= 14 for _, y in differing))
        if not differing or cursor_only:
            print(f" same pixels at factor {factor}" + (", but the cursor" if differing else ""))
            return 0
        if time.monotonic() > deadline:
            print(f"  {len(differing)} pixels differ at factor {factor} (first {differing[:5]})")
            return 1
        time.sleep(0.2)

sys.exit(main())
EOF

# The headless snapshots of the form (its last state, waiting for "Modifier les données")
# and of the finished drawing (the first drawing after the form).
snapshots="$headless/snapshots"
title_png="$snapshots/0001.png"
form_txt=$(grep -l "Modifier les donn" "$snapshots"/*.txt | head -1)
[ -n "$form_txt" ] || { fail "no snapshot of the form's question"; exit 1; }
form_png="${form_txt%.txt}.png"
drawing_png=""
for png in "$snapshots"/*.png; do
  [[ $png > $form_png && ! -e ${png%.png}.txt ]] && { drawing_png=$png; break; }
done
[ -n "$drawing_png" ] || { fail "no snapshot of the drawing"; exit 1; }

# The program's window (up to 20 s), found by its process: xdotool matches names only in the
# C locale, and the program sets its title as UTF-8. The title is checked apart.
find_window() {
  local found
  found=$(timeout 20 xdotool search --sync --pid "$program_pid" 2>/dev/null | head -1)
  [ -n "$found" ] && [ "$(xdotool getwindowname "$found")" = ROTEVAL ] && echo "$found"
}

run="$work/window"
mkdir -p "$run"
start_program "$run" "$binary" --display=window 2> "$run/stderr.txt"
program_pid=$pid
window=$(find_window)
[ -n "$window" ] || { fail "no window titled ROTEVAL"; cat "$run/stderr.txt"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "window $WIDTH×$HEIGHT at ($X, $Y)"
[ "$WIDTH" -ge 1280 ] && [ "$HEIGHT" -ge 960 ] ||
  fail "the window is $WIDTH×$HEIGHT, not at least 2× on a 1600×1200 screen"

# Waits (up to 10 s) until the window shows the snapshot $1; says what differs otherwise.
expect_screen() {
  local png=$1 what=$2
  if PYTHONPATH="$(dirname "$0")/lib" python3 "$work/screen.py" "$work/fb/Xvfb_screen0" "$png" \
    "$X" "$Y" "$WIDTH" "$HEIGHT" 10 \
    > "$work/compare.out"; then
    echo "$what:$(cat "$work/compare.out")"
  else
    fail "$what: the window does not show $(basename "$png")"
    cat "$work/compare.out"
  fi
}

keys() { xdotool windowfocus --sync "$window" key --delay 30 "$@"; }
# The processor time the program has used, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$program_pid/stat"; }
typed() { xdotool windowfocus --sync "$window" type --delay 30 -- "$1"; }

expect_screen "$title_png" "title screen"
keys space
for line in 0 0 -50 40 30 2 10; do typed "$line"; keys Return; done
expect_screen "$form_png" "form"
before=$(cpu_ticks); sleep 1; after=$(cpu_ticks)
[ $((after - before)) -le 2 ] || fail "waiting for a key took $((after - before)) ticks in a second"
typed "no"
expect_screen "$drawing_png" "drawing"
keys space n n space

# Waits (up to 10 s) for the program to end; its exit status goes to $status.
wait_for_end() { await_program "the window run" "$program_pid" 10; }

wait_for_end
[ "$status" = 0 ] || fail "$ended after the farewell, expected 0"
[ -s "$run/stderr.txt" ] && fail "standard error not empty: $(cat "$run/stderr.txt")"
xdotool getwindowname "$window" >/dev/null 2>&1 && fail "the window is still there"

report="$run/KIMVEL0.TXT"
size=$(stat -c %s "$report" 2>/dev/null || echo none)
[ "$size" = 940 ] || fail "KIMVEL0.TXT has $size bytes, expected 940"
cmp -s "$report" "$source_dir/tests/golden/KIMVEL0.TXT" || fail "KIMVEL0.TXT is not the golden report"

# Starts the program on the window display in directory $1 and finds its window.
start_window() {
  mkdir -p "$1"
  start_program "$1" "$binary" --display=window 2> "$1/stderr.txt"
  program_pid=$pid
  window=$(find_window)
  [ -n "$window" ] || fail "no window titled ROTEVAL in $(basename "$1")"
}

# Checks that the run ended at once with status 130 and the one line.
expect_interrupted() {
  local dir=$1 what=$2
  wait_for_end
  [ "$status" = 130 ] || fail "$what: $ended, expected 130"
  grep -qx "roteval: run interrupted" "$dir/stderr.txt" ||
    fail "$what: standard error holds '$(cat "$dir/stderr.txt")'"
}

# Ctrl+C in the window, on the title screen.
start_window "$work/ctrl-c"
expect_screen "$title_png" "title screen again"
keys ctrl+c
expect_interrupted "$work/ctrl-c" "Ctrl+C in the window"

# SIGINT from the launching terminal while the drawing is shown and the report still open:
# the report keeps the rows written so far, the table left without its closing line.
start_window "$work/sigint"
keys space
for line in 0 0 -50 40 30 2 10; do typed "$line"; keys Return; done
typed "no"
expect_screen "$drawing_png" "drawing again"
kill -INT "$program_pid"
expect_interrupted "$work/sigint" "SIGINT"
kept="$work/sigint/KIMVEL0.TXT"
kept_size=$(stat -c %s "$kept" 2>/dev/null || echo 0)
if [ "$kept_size" -eq 0 ] || [ "$kept_size" -ge 940 ] ||
   ! cmp -s -n "$kept_size" "$kept" "$source_dir/tests/golden/KIMVEL0.TXT"; then
  fail "SIGINT: the report kept $kept_size bytes, not the beginning of the golden report"
fi

# A report that cannot be created: the window stays on the error line until a key, then the
# run ends with the error number.
start_window "$work/runtime-error"
mkdir -p "$work/runtime-error/KIMVEL0.TXT"
keys space
for line in 0 0 -50 40 30 2 10; do typed "$line"; keys Return; done
typed "no"
sleep 1
kill -0 "$program_pid" 2>/dev/null || fail "runtime error: the window closed before the line was read"
keys space
wait_for_end
[ "$status" = 5 ] || fail "runtime error: $ended, expected 5"
grep -q "^Runtime error 005 at KIMVEL0.TXT" "$work/runtime-error/stderr.txt" ||
  fail "runtime error: standard error holds '$(cat "$work/runtime-error/stderr.txt")'"

[ "$failures" = 0 ] && echo "window display: all checks passed"
[ "$failures" = 0 ]
