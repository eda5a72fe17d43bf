#!/usr/bin/env bash
# The spreadsheet of --export read back as a spreadsheet program reads it (the zip and the sheets'
# XML): a sheet "Résultats" whose numbers are numbers and agree with the report row for row, and
# a sheet "Torseur" with O, Ro, Mo and the invariants.
set -euo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "$0")/lib/common.sh"
command -v python3 >/dev/null || { echo "skipped: no python3"; exit 77; }

# O = (0, 20, -50), Zs = 40, Zmo = 30, N = 6, step 7; a report.
printf ' 0\r20\r-50\r40\r30\r6\r7\rNO NN ' >"$work/keys"
run_program "the run" 60 "$work" "$binary" --keys keys --export lesson >"$work/out" 2>"$work/err"
[[ $status == 0 ]] || { fail "the run ended with $ended: $(cat "$work/err")"; exit 1; }
[[ -f $work/lesson/KIMVEL0.xlsx ]] || { echo "skipped: built without libxlsxwriter"; exit 77; }

python3 - "$work" <<'PY'
import math, re, sys, zipfile
import xml.etree.ElementTree as ET

work = sys.argv[1]
main = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
rel = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
book = zipfile.ZipFile(f"{work}/lesson/KIMVEL0.xlsx")
assert book.testzip() is None

def text_of(node):
    return "".join(t.text or "" for t in node.iter(main + "t"))

shared = []
if "xl/sharedStrings.xml" in book.namelist():
    shared = [text_of(si) for si in ET.fromstring(book.read("xl/sharedStrings.xml"))]

def sheet(name):
    """Rows of (value or None) of the named sheet; numbers as floats, texts as str."""
    workbook = ET.fromstring(book.read("xl/workbook.xml"))
    rels = ET.fromstring(book.read("xl/_rels/workbook.xml.rels"))
    targets = {r.get("Id"): r.get("Target") for r in rels}
    ids = {s.get("name"): s.get(rel + "id") for s in workbook.iter(main + "sheet")}
    data = ET.fromstring(book.read("xl/" + targets[ids[name]]))
    rows = []
    for row in data.iter(main + "row"):
        cells = {}
        for c in row.iter(main + "c"):
            column = ord(re.match(r"[A-Z]", c.get("r"))[0]) - ord("A")
            kind, v = c.get("t"), c.find(main + "v")
            if kind == "s":
                cells[column] = shared[int(v.text)]
            elif kind in ("inlineStr", "str"):
                cells[column] = text_of(c)
            else:
                cells[column] = float(v.text)
        rows.append([cells.get(i) for i in range(max(cells) + 1)])
    return rows

names = [s.get("name") for s in ET.fromstring(book.read("xl/workbook.xml")).iter(main + "sheet")]
assert names == ["Résultats", "Torseur"], names

results = sheet("Résultats")
header, rows = results[0], results[1:]
assert header == ["i", "x (cm)", "MIx (N.m)", "MIy (N.m)", "MIz (N.m)", "‖MI‖ (N.m)",
                  "‖MI‖ arrondie (N.m)"], header
assert len(rows) == 13, len(rows)
with open(f"{work}/KIMVEL0.TXT", encoding="cp437", newline="") as f:
    report = f.read().split("\r\n")[8:8 + 13]
for i, (row, line) in enumerate(zip(rows, report), start=-6):
    assert all(isinstance(v, float) for v in row), f"not all numbers: {row}"
    index, x, mx, my, mz, norm, rounded = row
    # "│ I (0, 0,  -42)│ Ri:(0, 0,    40)   40 │ Mi:(    8, -17,    30)    35"
    shown = [int(v) for v in re.findall(r"-?\d+", line.split("Mi:")[1])]
    point = int(re.findall(r"-?\d+", line.split("Ri:")[0])[-1])
    assert index == i and x == 7 * i == point, (row, line)
    assert [round(mx), round(my), round(mz)] == shown[:3], (row, line)
    assert math.isclose(norm, math.hypot(mx, my, mz)), row
    assert rounded == shown[3], (row, line)  # the rounded norm, as the report shows it

torsor = {r[0]: r[1:] for r in sheet("Torseur")[1:]}
assert torsor["Point O"][:3] == [0, 20, -50] and torsor["Point O"][4] == "cm", torsor["Point O"]
assert torsor["Résultante Ro"][:4] == [0, 0, 40, 40], torsor["Résultante Ro"]
assert torsor["Moment en O, Mo (norme arrondie)"][:4] == [0, 0, 30, 30]
assert torsor["Invariant scalaire Ro · Mo"][0] == 1200
assert torsor["Pas du torseur p = Ro · Mo / Ro²"][0] == 0.75
# The central axis passes by A = O + (Ro ∧ Mo) / Ro² = O, along Z.
assert torsor["Axe central : point A le plus proche de O"][:3] == [0, 20, -50]
assert torsor["Axe central : direction u = Ro / |Ro|"][:3] == [0, 0, 1]
print("workbook: 13 rows of numbers agree with the report; the torsor sheet has its invariants")
PY
