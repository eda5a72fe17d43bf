#!/usr/bin/env bash
# The built program on its complete example, driven by a key file, and a run whose keys end early.
set -euo pipefail
binary=$(realpath "$1")
source=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "full_run: $*" >&2; exit 1; }

# Title key; O, Ro, Mo, N and the step; no changes; a report; end the viewing; no, no; farewell.
printf 't0\r0\r-50\r40\r30\r2\r10\rNO NN ' >"$work/keys"
mkdir "$work/run" "$work/run/snapshots"
status=0
(cd "$work/run" && "$binary" --keys ../keys --snapshots snapshots) >"$work/out" 2>"$work/err" \
  || status=$?
[ "$status" -eq 0 ] || fail "complete example ended with status $status: $(cat "$work/err")"
report=$work/run/KIMVEL0.TXT
[ -f "$report" ] || fail "no KIMVEL0.TXT"
[ "$(wc -c <"$report")" -eq 940 ] || fail "KIMVEL0.TXT is $(wc -c <"$report") bytes, not 940"
cmp -s "$report" "$source/tests/golden/KIMVEL0.TXT" || fail "KIMVEL0.TXT differs from the golden copy"

# Snapshots are numbered in the order of the waits: text screens as text, graphics as PNG.
shopt -s nullglob
snapshots=("$work"/run/snapshots/*)
[ "${#snapshots[@]}" -gt 0 ] || fail "no snapshots"
for snapshot in "${snapshots[@]}"; do
  case $(basename "$snapshot") in
    [0-9]*.txt | [0-9]*.png) ;;
    *) fail "unexpected snapshot $(basename "$snapshot")" ;;
  esac
done
pngs=("$work"/run/snapshots/*.png)
texts=("$work"/run/snapshots/*.txt)
[ "${#pngs[@]}" -ge 3 ] || fail "fewer than 3 graphics snapshots"
[ "${#texts[@]}" -ge 1 ] || fail "no text snapshots"
[ "$(head -c 8 "${pngs[0]}" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] \
  || fail "$(basename "${pngs[0]}") is not a PNG"
grep -q "POINT ORIGINE (O)" "${texts[@]}" || fail "no text snapshot shows the form"

# Keys that end before the farewell: status 2 and the reason on standard error.
printf 't0\r0\r-50\r' >"$work/short-keys"
mkdir "$work/short"
status=0
(cd "$work/short" && "$binary" --keys ../short-keys) >/dev/null 2>"$work/short-err" || status=$?
[ "$status" -eq 2 ] || fail "short keys ended with status $status"
grep -q "roteval: keyboard input ended" "$work/short-err" \
  || fail "stderr lacks the end of input: $(cat "$work/short-err")"
echo "full_run: ok"
