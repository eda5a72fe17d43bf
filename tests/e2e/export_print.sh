#!/usr/bin/env bash
# The handout printed by headless Chromium: with N = 2 and N = 10 it holds on one A4 page, every
# row of its table is there with its values as computed, in French typography, and the figure's
# strokes are inks that stand out on white (4.5:1 at least) whose kinds of line stay apart on a
# black-and-white printer: by their grey, in Rec. 601 luma as in luminance, or by their dashes.
set -euo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "$0")/lib/common.sh"
chromium=$(command -v chromium || command -v chromium-browser || true)
[[ -n $chromium ]] || { echo "skipped: chromium is not installed"; exit 77; }
for tool in pdfinfo pdftotext python3 node npm; do
  command -v $tool >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
# The figure's computed styles in print media come from Chromium through the page tests' pinned
# DevTools client.
web_tests=$source_dir/tests/web
"$web_tests/install_tools.sh"

print_handout() { # N: runs the example torsor with N points a side, prints its page to PDF
  local dir=$work/n$1
  mkdir -p "$dir"
  # O = (0, 0, -50), Zs = 40, Zmo = 30, N points, step 10; a report.
  printf ' 0\r0\r-50\r40\r30\r%s\r10\rNO NN ' "$1" >"$dir/keys"
  run_program "N = $1" 60 "$dir" "$binary" --keys keys --export lesson >"$dir/out" 2>"$dir/err"
  [[ $status == 0 ]] || { fail "N = $1: the run ended with $ended: $(cat "$dir/err")"; return; }
  local options=(--headless --disable-gpu --disable-quic --no-first-run
    --disable-background-networking --disable-component-update --disable-sync
    --hide-scrollbars --user-data-dir="$dir/profile")
  [[ $(id -u) -ne 0 ]] || options+=(--no-sandbox)
  run_program "N = $1: chromium" 120 "$dir" "$chromium" "${options[@]}" --no-pdf-header-footer \
    --print-to-pdf="$dir/page.pdf" "file://$dir/lesson/KIMVEL0.html" >"$dir/pdf.log" 2>&1
  [[ $status == 0 ]] || {
    fail "N = $1: chromium could not print the page ($ended): $(tail -5 "$dir/pdf.log")"
    return
  }
  NODE_PATH=$web_tests/node_modules node "$source_dir/tests/e2e/lib/print_styles.js" \
    "$dir/lesson/KIMVEL0.html" "$dir" >"$dir/lines.json" || {
    fail "N = $1: the figure's print styles could not be read"
    return
  }
  pdfinfo "$dir/page.pdf" >"$dir/pdfinfo"
  pdftotext -layout "$dir/page.pdf" "$dir/page.txt"
  python3 - "$dir" "$1" <<'PY' || fail "N = $1: see above"
import json, math, re, sys, zlib

work, n = sys.argv[1], int(sys.argv[2])
pages = int(re.search(r"^Pages:\s+(\d+)", open(f"{work}/pdfinfo").read(), re.M)[1])
assert pages == 1, f"N = {n} prints on {pages} pages"

def french(v, decimals):
    text = f"{v:.{decimals}f}".replace(".", ",")
    return text.replace("-", "−") if v < 0 else text

text = open(f"{work}/page.txt", encoding="utf-8").read()
for i in range(-n, n + 1):
    x, my = 10 * i, 4 * i  # MI = (0, Zs x / 100, 30)
    norm = math.hypot(my, 30)
    cells = [french(x, 0)] + [french(v, 2) for v in (40, 40, 0, my, 30, norm)] + \
        [str(round(norm + 1e-9))]
    pattern = r"(?m)^\s*" + r"\s+".join(re.escape(str(c)) for c in cells) + r"\s*$"
    assert re.search(pattern, text), f"row {i} ({cells}) is not on the page"

def strokes(pdf):
    """The stroke colour of every stroking operation of the page's content streams."""
    found = set()
    for m in re.finditer(rb"stream\r?\n(.*?)\r?\nendstream", pdf, re.S):
        try:
            content = zlib.decompress(m.group(1))
        except zlib.error:
            continue  # an image or a font
        operands, colour, saved = [], (0.0, 0.0, 0.0), []
        for token in re.findall(rb"\((?:\\.|[^\\)])*\)|<[^>]*>|[\[\]]|/?[^\s\[\]()<>/]+", content):
            if token == b"RG":
                colour = tuple(float(v) for v in operands[-3:])
            elif token == b"G":
                colour = (float(operands[-1]),) * 3
            elif token == b"q":
                saved.append(colour)
            elif token == b"Q":
                colour = saved.pop()
            elif token in (b"S", b"s", b"B", b"B*", b"b", b"b*"):
                found.add(colour)
            operands = (operands + [token])[-3:]
    return found

def luminance(rgb):
    lin = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in rgb]
    return 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]

def grey(rgb):  # the grey a black-and-white printer gives, 0..255
    y = luminance(rgb)
    return 255 * (12.92 * y if y <= 0.0031308 else 1.055 * y ** (1 / 2.4) - 0.055)

def luma(rgb):  # the grey of a printer that weighs the encoded values (Rec. 601), 0..255
    return 255 * (0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2])

# Every ink printed stands out on white.
inks = strokes(open(f"{work}/page.pdf", "rb").read())
assert len(inks) >= 5, f"strokes in {sorted(inks)}: the figure's colours are missing"
for c in inks:
    contrast = 1.05 / (luminance(c) + 0.05)
    assert contrast >= 4.5, f"stroke colour {c}: contrast {contrast:.2f} against white"
# Each kind of line of the figure stays apart from every other in grey, or by its dashes.
lines = [(tuple(int(v) / 255 for v in re.findall(r"\d+", colour)[:3]), dashes)
         for colour, dashes in json.load(open(f"{work}/lines.json"))]
assert len(lines) >= 5, f"the figure's lines print as {lines}: some are missing"
for a, dashes_a in lines:
    for b, dashes_b in lines:
        near = abs(grey(a) - grey(b)) < 20 or abs(luma(a) - luma(b)) < 20
        assert a == b or dashes_a != dashes_b or not near, \
            f"lines {a} ({dashes_a or 'full'}) and {b} ({dashes_b or 'full'}) print alike in grey"
print(f"N = {n}: one A4 page, {2 * n + 1} rows, {len(lines)} kinds of line, "
      f"{sum(1 for _, d in lines if d)} of them dashed")
PY
}

print_handout 2
print_handout 10
exit $((failures > 0))
