#!/usr/bin/env bash
# The built program on its complete example, driven by a key file, and a run whose keys end early.
set -euo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "$0")/lib/common.sh"
# Each check needs the ones before it: the first failure ends the script.
stop() { fail "$*"; exit 1; }

# Title key; O, Ro, Mo, N and the step; no changes; a report; end the viewing; no, no; farewell.
printf 't0\r0\r-50\r40\r30\r2\r10\rNO NN ' >"$work/keys"
mkdir "$work/run" "$work/run/snapshots"
run_program "the complete example" 60 "$work/run" "$binary" --keys ../keys --snapshots snapshots \
  >"$work/out" 2>"$work/err"
[ "$status" = 0 ] || stop "complete example ended with $ended: $(cat "$work/err")"
report=$work/run/KIMVEL0.TXT
[ -f "$report" ] || stop "no KIMVEL0.TXT"
[ "$(wc -c <"$report")" -eq 940 ] || stop "KIMVEL0.TXT is $(wc -c <"$report") bytes, not 940"
cmp -s "$report" "$golden" || stop "KIMVEL0.TXT differs from the golden copy"

# Snapshots are numbered in the order of the waits: text screens as text, graphics as PNG.
shopt -s nullglob
snapshots=("$work"/run/snapshots/*)
[ "${#snapshots[@]}" -gt 0 ] || stop "no snapshots"
for snapshot in "${snapshots[@]}"; do
  case $(basename "$snapshot") in
    [0-9]*.txt | [0-9]*.png) ;;
    *) stop "unexpected snapshot $(basename "$snapshot")" ;;
  esac
done
pngs=("$work"/run/snapshots/*.png)
texts=("$work"/run/snapshots/*.txt)
[ "${#pngs[@]}" -ge 3 ] || stop "fewer than 3 graphics snapshots"
[ "${#texts[@]}" -ge 1 ] || stop "no text snapshots"
[ "$(head -c 8 "${pngs[0]}" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] \
  || stop "$(basename "${pngs[0]}") is not a PNG"
grep -q "POINT ORIGINE (O)" "${texts[@]}" || stop "no text snapshot shows the form"

# Keys that end before the farewell: status 2 and the reason on standard error.
printf 't0\r0\r-50\r' >"$work/short-keys"
mkdir "$work/short"
run_program "short keys" 60 "$work/short" "$binary" --keys ../short-keys >/dev/null 2>"$work/short-err"
[ "$status" = 2 ] || stop "short keys ended with $ended"
grep -q "roteval: keyboard input ended" "$work/short-err" \
  || stop "stderr lacks the end of input: $(cat "$work/short-err")"
echo "full_run: ok"
