#!/usr/bin/env bash
# The handout page of --export in headless Chromium: it renders with its figure and its table,
# and prints to PDF on A4 pages with every row of the table whole and the head on every page.
set -euo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "$0")/lib/common.sh"
chromium=$(command -v chromium || command -v chromium-browser || true)
[[ -n $chromium ]] || { echo "skipped: chromium is not installed"; exit 77; }
for tool in pdfinfo pdftotext python3; do
  command -v $tool >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

# O = (0, 0, -50), Zs = 40, Zmo = 30, N = 40 (81 rows: more than one page), step 5; no report.
printf ' 0\r0\r-50\r40\r30\r40\r5\rNN NN ' >"$work/keys"
run_program "the run" 60 "$work" "$binary" --keys "$work/keys" --export "$work/lesson" \
  >"$work/out" 2>"$work/err"
[[ $status == 0 ]] || { fail "the run ended with $ended: $(cat "$work/err")"; exit 1; }
page=$work/lesson/KIMVEL0.html

# browse WHAT OPTION...: the page in headless chromium (2 minutes at most), its output in
# $work/WHAT.log; true when it ended well.
browse() {
  local what=$1
  shift
  local options=(--headless --disable-gpu --disable-quic --no-first-run
    --disable-background-networking --disable-component-update --disable-sync
    --hide-scrollbars --user-data-dir="$(mktemp -d "$work/profile.XXXXXX")")
  [[ $(id -u) -ne 0 ]] || options+=(--no-sandbox)
  run_program "chromium's $what" 120 "$work" "$chromium" "${options[@]}" "$@" "file://$page" \
    >"$work/$what.log" 2>&1
  [[ $status == 0 ]]
}

browse shot --window-size=800,1600 --screenshot="$work/shot.png" || {
  fail "chromium could not take the screenshot ($ended): $(tail -5 "$work/shot.log")"
  exit 1
}
browse pdf --no-pdf-header-footer --print-to-pdf="$work/page.pdf" || {
  fail "chromium could not print the page ($ended): $(tail -5 "$work/pdf.log")"
  exit 1
}
pdfinfo "$work/page.pdf" >"$work/pdfinfo"
pages=$(awk '/^Pages:/ {print $2}' "$work/pdfinfo")
for ((p = 1; p <= pages; p++)); do
  pdftotext -layout -f $p -l $p "$work/page.pdf" "$work/page-$p.txt"
done

python3 - "$work" "$pages" <<'PY'
import math, re, struct, sys, zlib

work, pages = sys.argv[1], int(sys.argv[2])

def read_png(path):
    """Width, height and rows of (r, g, b) of an 8-bit RGB or RGBA PNG, not interlaced."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    bpp = 3 if colour == 2 else 4
    raw, stride, rows, prev = zlib.decompress(idat), width * bpp, [], bytearray(width * bpp)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[i:i + 3]) for i in range(0, stride, bpp)])
        prev = line
    return width, height, rows

width, height, rows = read_png(f"{work}/shot.png")
dark = [sum(1 for r, g, b in row if r + g + b < 90) for row in rows]
figure_rows = [y for y, n in enumerate(dark) if n > width // 2]
assert len(figure_rows) > 300, f"no figure in the screenshot ({len(figure_rows)} dark rows)"
lit = sum(1 for y in figure_rows for r, g, b in rows[y] if r + g + b > 150)
assert lit > 2000, f"the figure is blank ({lit} lit pixels)"
# Below the figure, the table's ruled lines run across the page.
ruled = [y for y in range(figure_rows[-1] + 1, height)
         if sum(1 for r, g, b in rows[y] if r + g + b < 600) > width // 2]
assert len(ruled) >= 10, f"no table under the figure ({len(ruled)} ruled lines)"

info = open(f"{work}/pdfinfo").read()
size = re.search(r"Page size:\s+([\d.]+) x ([\d.]+) pts", info)
assert size and abs(float(size[1]) - 595.28) < 1 and abs(float(size[2]) - 841.89) < 1, info
assert pages >= 2, f"{pages} page(s) for 81 rows"
texts = [open(f"{work}/page-{p}.txt", encoding="utf-8").read() for p in range(1, pages + 1)]
whole = "\n".join(texts)

def french(v, decimals):
    text = f"{v:.{decimals}f}".replace(".", ",")
    return text.replace("-", "−") if v < 0 else text

for i in range(-40, 41):
    x, my = 5 * i, 2 * i  # MI = (0, Zs x / 100, 30)
    norm = math.hypot(my, 30)
    cells = [french(x, 0)] + [french(v, 2) for v in (40, 40, 0, my, 30, norm)] + \
        [str(round(norm + 1e-9))]
    pattern = r"(?m)^\s*" + r"\s+".join(re.escape(str(c)) for c in cells) + r"\s*$"
    found = re.findall(pattern, whole)
    assert len(found) == 1, f"row {i} ({cells}) found {len(found)} times whole on one line"
# Every page that carries rows of the table starts them under the table's head.
for p, text in enumerate(texts, start=1):
    if re.search(r"(?m)^\s*−?\d+\s+40,00\s+40,00\s+0,00\s", text):
        assert "Point I" in text and "norme" in text, f"page {p} has rows without the head"
print(f"lesson page: figure and table on screen; {pages} A4 pages with all 81 rows whole")
PY
