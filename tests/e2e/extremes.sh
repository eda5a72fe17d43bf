#!/usr/bin/env bash
# The built program with extreme typed values: the largest and smallest counts, steps whose
# products leave 16 bits, huge, tiny and half-integer torsors. No wrap, no crash: each run ends
# normally and the report's numbers are the true ones (the cells below were worked out by
# hand). Also: a file size limit ends the run with error 101, not with SIGXFSZ.
set -uo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "$0")/lib/common.sh"

# run NAME FORM: the title key, FORM typed on the form's first line, no change, a report, the key
# after the drawing, no zoom change, no other torsor, the farewell key. Must end with status 0.
run() {
  local name=$1 form=$2
  mkdir -p "$work/$name"
  run_program "$name" 300 "$work/$name" "$binary" --snapshots snaps \
    < <(printf ' %s\rNO NN ' "$form") >"$work/$name.out" 2>"$work/$name.err"
  [[ $status == 0 ]] || fail "$name: $ended: $(head -c 300 "$work/$name.err")"
  [[ -n $(ls "$work/$name/snaps" 2>/dev/null) ]] || fail "$name: no snapshot of the drawing"
}

# line NAME N: line N of the case's report (negative N counts from the end), as UTF-8 without CR.
line() {
  local file=$work/$1/KIMVEL0.TXT
  if (($2 < 0)); then tail -n "$((-$2))" "$file" | head -n 1; else sed -n "$2p" "$file"; fi |
    iconv -f CP437 -t UTF-8 | tr -d '\r'
}

# expect_line NAME N TEXT: line N of the report is TEXT exactly.
expect_line() {
  local actual
  actual=$(line "$1" "$2")
  [[ $actual == "$3" ]] || fail "$1: line $2 is '${actual:0:200}', expected '${3:0:200}'"
}

# expect_lines NAME COUNT: the report has COUNT lines and ends with the bottom border.
expect_lines() {
  local count
  count=$(wc -l <"$work/$1/KIMVEL0.TXT")
  [[ $count -eq $2 ]] || fail "$1: $count lines in the report, expected $2"
  expect_line "$1" -1 "$bottom_border"
}

bottom_border=$(tail -n 1 "$golden" | iconv -f CP437 -t UTF-8 | tr -d '\r')
middle_border=$(sed -n 8p "$golden" | iconv -f CP437 -t UTF-8 | tr -d '\r')
zeros() { printf '0%.0s' $(seq "$1"); }

# --- Counts: the smallest, zero and the largest (65,535 points).
run count_min "0 0 -50 40 30 -32768 1"
expect_line count_min 5 "     NOMBRE DE POINTS I : -32768  -  PAS : 1"
expect_line count_min 9 "$bottom_border"
expect_lines count_min 9

run count_zero "0 0 -50 40 30 0 10"
expect_line count_zero 9 "│ I (0, 0,    0)│ Ri:(0, 0,    40)   40 │ Mi:(    0,     0,    30)    30"
expect_lines count_zero 10

run count_max "0 0 -50 40 30 32767 1"
# At I = -32767 cm: My = 40 × (-327.67) = -13106.8; norm √(13106.8² + 30²) = 13106.83.
expect_line count_max 9 "│ I (0, 0, -32767)│ Ri:(0, 0,    40)   40 │ Mi:(    0, -13107,    30) 13107"
expect_line count_max -2 "│ I (0, 0, 32767)│ Ri:(0, 0,    40)   40 │ Mi:(    0, 13107,    30) 13107"
expect_lines count_max $((8 + 65535 + 1))

# --- Steps whose products leave 16 bits: i × step is formed wide, never wrapped.
run step_wide "0 0 -50 40 30 2 32767"
expect_line step_wide 9 "│ I (0, 0, -65534)│ Ri:(0, 0,    40)   40 │ Mi:(    0, -26214,    30) 26214"
expect_line step_wide 13 "│ I (0, 0, 65534)│ Ri:(0, 0,    40)   40 │ Mi:(    0, 26214,    30) 26214"

run step_widest "0 0 -50 40 30 32767 -32768"
# At i = -32767: I = 1073709056 cm, My = 40 × 10737090.56 = 429483622.4.
expect_line step_widest 9 \
  "│ I (0, 0, 1073709056)│ Ri:(0, 0,    40)   40 │ Mi:(    0, 429483622,    30) 429483622"
expect_line step_widest -2 \
  "│ I (0, 0, -1073709056)│ Ri:(0, 0,    40)   40 │ Mi:(    0, -429483622,    30) 429483622"

# --- Huge torsors: 1e300 written with its 301 digits (11 significant, then zeros); the
# norms are not lost to an overflowing square.
e300=1$(zeros 300)
e299=1$(zeros 299)
run zs_huge "0 0 0 1e300 0 1 10"
expect_line zs_huge 3 "     RESULTANTE ORIGINE/Z (Ro) (0, 0, $e300.00)  norme = $e300.00"
expect_line zs_huge 4 "     MOMENT ORIGINE/Z (Mo) (0, 0,  0.00)  norme =  0.00"
# At I = -10 cm: My = -1e300 × 0.1.
expect_line zs_huge 9 "│ I (0, 0,  -10)│ Ri:(0, 0, $e300)$e300 │ Mi:(    0, -$e299,     0) $e299"

run zmo_huge "0 0 0 0 1e300 1 10"
expect_line zmo_huge 4 "     MOMENT ORIGINE/Z (Mo) (0, 0, $e300.00)  norme = $e300.00"
expect_line zmo_huge 10 "│ I (0, 0,    0)│ Ri:(0, 0,     0)    0 │ Mi:(    0,     0, $e300) $e300"

# --- Tiny torsors: -1e-300 is not zero (its square would be), so the torsor is drawn; its
# cells show -0 where the value is negative.
run zs_tiny "0 0 0 -1e-300 0 1 10"
expect_line zs_tiny 3 "     RESULTANTE ORIGINE/Z (Ro) (0, 0, -0.00)  norme =  0.00"
expect_line zs_tiny 9 "│ I (0, 0,  -10)│ Ri:(0, 0,    -0)    0 │ Mi:(    0,     0,     0)     0"
expect_line zs_tiny 11 "│ I (0, 0,   10)│ Ri:(0, 0,    -0)    0 │ Mi:(    0,    -0,     0)     0"

run zmo_tiny "0 0 0 40 -1e-300 1 10"
expect_line zmo_tiny 4 "     MOMENT ORIGINE/Z (Mo) (0, 0, -0.00)  norme =  0.00"
expect_line zmo_tiny 10 "│ I (0, 0,    0)│ Ri:(0, 0,    40)   40 │ Mi:(    0,     0,    -0)     0"

# --- Past 2^31 once rounded: 2147483647.5 rounds to 2147483648, it does not wrap.
run half_past_int "0 0 0 2147483647.5 2147483647.5 1 10"
expect_line half_past_int 3 \
  "     RESULTANTE ORIGINE/Z (Ro) (0, 0, 2147483647.50)  norme = 2147483647.50"
expect_line half_past_int 4 \
  "     MOMENT ORIGINE/Z (Mo) (0, 0, 2147483647.50)  norme = 2147483648.00"
# At I = -10 cm: My = -214748364.75; norm √(214748364.75² + 2147483647.5²) = 2158194355.58.
expect_line half_past_int 9 \
  "│ I (0, 0,  -10)│ Ri:(0, 0, 2147483648)2147483648 │ Mi:(    0, -214748365, 2147483648) 2158194356"

[[ $(sed -n 8p "$work/count_zero/KIMVEL0.TXT" | iconv -f CP437 -t UTF-8 | tr -d '\r') == \
  "$middle_border" ]] || fail "count_zero: line 8 is not the middle border"

# --- A file size limit: the program ignores SIGXFSZ, so the write fails with error 101 and the
# file keeps exactly the bytes the limit let through.
mkdir -p "$work/size_limit"
run_program size_limit 60 "$work/size_limit" prlimit --fsize=512 "$binary" \
  < <(printf ' 0 0 -50 40 30 2 10\rNO NN ') >"$work/size_limit.out" 2>"$work/size_limit.err"
[[ $status == 101 ]] || fail "size_limit: $ended, expected 101"
grep -qFx "Runtime error 101 at KIMVEL0.TXT (écriture)." "$work/size_limit.err" ||
  fail "size_limit: no run-time error line: $(cat "$work/size_limit.err")"
cmp -s <(head -c 512 "$golden") "$work/size_limit/KIMVEL0.TXT" ||
  fail "size_limit: the file does not hold the first 512 bytes of the report"

[[ $failures -eq 0 ]] || exit 1
echo "extremes: all cases passed"
