#!/usr/bin/env bash
# Runs that share one folder never mix their files: a report that another run holds is refused
# (run-time error 005, as a shared file on the PC) and left as it is, and eight runs at once,
# each with a torsor of its own, leave every report and every exported file whole, one run's
# alone. Arguments: the binary, the source directory.
set -uo pipefail
source "$(dirname "$0")/lib/common.sh"
command -v flock >/dev/null || { echo "skipped: flock (util-linux) is missing"; exit 77; }

# keys N ZS: O = (0, 0, -50), Zs = ZS, Zmo = 30, N points, step 1; a report and an export.
keys() { printf ' 0\r0\r-50\r%s\r30\r%s\r1\rNO NN ' "$2" "$1"; }

# Held by another program: the run is refused, the file untouched.
mkdir "$work/held"
echo "another run's report" >"$work/held/KIMVEL0.TXT"
keys 3 40 >"$work/held/keys"
# flock holds the file while the program runs: the program's own lock is refused. Without a
# fork, the program is the process awaited, and killed if it hangs.
run_program "a held report" 30 "$work/held" flock --no-fork KIMVEL0.TXT "$binary" --keys keys \
  >/dev/null 2>"$work/held/err"
[ "$status" = 5 ] && grep -qx "Runtime error 005 at KIMVEL0.TXT (création)." "$work/held/err" ||
  fail "a held report: $ended, '$(cat "$work/held/err")'"
[ "$(cat "$work/held/KIMVEL0.TXT")" = "another run's report" ] || fail "a held report was changed"

# run_eight FOLDER: eight runs at once, Zs = 10, 20, ... 80, their export into FOLDER/lesson;
# run n works in FOLDER/runN, or in FOLDER itself when SAME_REPORT is set. How run n ended is in
# ${statuses[n]} and, as words, in ${endings[n]}.
run_eight() {
  local folder=$1 run pids=()
  mkdir -p "$folder"
  for run in 1 2 3 4 5 6 7 8; do
    local place=$folder/run$run
    [ -n "${SAME_REPORT:-}" ] && place=$folder
    mkdir -p "$place"
    keys 4000 $((run * 10)) >"$folder/keys$run"
    start_program "$place" "$binary" --keys "$folder/keys$run" --export "$folder/lesson" \
      >/dev/null 2>"$folder/err$run"
    pids[run]=$pid
  done
  statuses=() endings=()
  for run in 1 2 3 4 5 6 7 8; do
    await_program "$(basename "$folder"), run $run" "${pids[run]}" 30
    statuses[run]=$status endings[run]=$ended
  done
}

# One report, one table: each the whole output of one torsor.
check_whole() {
  python3 - "$1" "$2" <<'PY' || fail "$1: see above"
import csv, io, re, sys

report_path, table_path = sys.argv[1], sys.argv[2]
report = open(report_path, "rb").read().decode("cp437")
head = re.search(r"RESULTANTE ORIGINE/Z \(Ro\) \(0, 0, (-?[\d.]+)\)", report)
assert head, "the report has no head"
rows = re.findall(r"Ri:\(0, 0, +(-?[\d.]+)\)", report)
assert len(rows) == 8001, f"the report holds {len(rows)} rows, not 8001"
assert all(float(r) == float(head[1]) for r in rows), "the report's rows are not all of its torsor"
assert report.rstrip().endswith("┘"), "the report is cut"
# MI y = Zs x / 100 on every row of one torsor's table.
table = list(csv.reader(io.StringIO(open(table_path, encoding="utf-8").read())))
assert len(table) == 1 + 8001, f"the table holds {len(table) - 1} rows"
slopes = {round(float(r[3]) / float(r[1]) * 100, 6) for r in table[1:] if float(r[1]) != 0}
assert len(slopes) == 1, f"the table mixes the torsors of Zs {sorted(slopes)}"
PY
}

# Eight runs in one folder: the one report is one run's; the others are refused, with their line.
SAME_REPORT=1 run_eight "$work/reports"
for run in 1 2 3 4 5 6 7 8; do
  [ "${statuses[run]}" = 0 ] || { [ "${statuses[run]}" = 5 ] &&
    grep -qx "Runtime error 005 at KIMVEL0.TXT (création)." "$work/reports/err$run"; } ||
    fail "same report, run $run: ${endings[run]}, '$(cat "$work/reports/err$run")'"
done
check_whole "$work/reports/KIMVEL0.TXT" "$work/reports/lesson/KIMVEL0.csv"

# Eight runs, each with its own report, exporting into one folder: every run ends well, and the
# files of the export are each one run's whole.
run_eight "$work/exports"
for run in 1 2 3 4 5 6 7 8; do
  [ "${statuses[run]}" = 0 ] ||
    fail "shared export, run $run: ${endings[run]}: $(cat "$work/exports/err$run")"
done
check_whole "$work/exports/run1/KIMVEL0.TXT" "$work/exports/lesson/KIMVEL0.csv"
leftover=$(find "$work" -name '*.part')
[ -z "$leftover" ] || fail "partial files left: $leftover"

[ "$failures" = 0 ] && echo "shared folder: a held report refused, eight runs at once never mixed"
[ "$failures" = 0 ]
