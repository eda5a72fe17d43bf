#!/usr/bin/env bash
# The built program with --export: the CSV table reads with Python's CSV reader and agrees with
# the report, and the SVG figure is well-formed XML whose lines are joined in few paths.
set -euo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "$0")/lib/common.sh"
command -v python3 >/dev/null || { echo "skipped: no python3"; exit 77; }

# A key for the title; O = (0, 20, -50), Zs = 40, Zmo = 30, N = 6, step 7; no change, a report;
# a key after the drawing; no zoom change, no other torsor, a key.
printf ' 0\r20\r-50\r40\r30\r6\r7\rNO NN ' >"$work/keys"
run_program "the run" 60 "$work" "$binary" --keys "$work/keys" --export "$work/lesson" \
  >"$work/out" 2>"$work/err"
[[ $status == 0 ]] || { fail "the run ended with $ended: $(cat "$work/err")"; exit 1; }
[[ ! -s $work/err ]] || { fail "standard error: $(cat "$work/err")"; exit 1; }

python3 - "$work" <<'PY'
import csv, math, sys
import xml.etree.ElementTree as ET

work = sys.argv[1]
with open(f"{work}/lesson/KIMVEL0.csv", encoding="utf-8", newline="") as f:
    rows = list(csv.reader(f))
header, rows = rows[0], rows[1:]
assert len(header) == 7, header
assert len(rows) == 13, len(rows)

# The report's rows: the last field of each is the rounded norm of MI.
with open(f"{work}/KIMVEL0.TXT", encoding="cp437", newline="") as f:
    report = f.read().split("\r\n")[8:8 + 13]
for i, (row, line) in enumerate(zip(rows, report), start=-6):
    index, x, mx, my, mz, norm, rounded = row
    assert int(index) == i and float(x) == 7 * i, row
    # MI = (Zs Yo / 100, Zs (Ix - Xo) / 100, Zmo) = (8, 0.4 x, 30)
    assert math.isclose(float(mx), 8) and math.isclose(float(my), 0.4 * float(x), abs_tol=1e-12)
    assert float(mz) == 30, row
    assert math.isclose(float(norm), math.hypot(float(mx), float(my), float(mz))), row
    assert rounded == line[-5:].strip(), (row, line)

svg = ET.parse(f"{work}/lesson/KIMVEL0-zoom1.00.svg").getroot()
assert svg.tag == "{http://www.w3.org/2000/svg}svg" and svg.get("viewBox") == "0 0 640 480"
paths = svg.findall(".//{http://www.w3.org/2000/svg}path")
segments = sum(p.get("d").count("M") for p in paths)
assert segments > 50 and len(paths) < segments / 2, (len(paths), segments)
print("export files: 13 rows agree with the report; the figure parses")
PY
