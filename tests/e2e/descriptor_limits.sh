#!/usr/bin/env bash
# Under every descriptor limit from 3 to 16 the export crashes nothing: a file it cannot write is
# named in its line and leaves no partial file, and the report is the one a run without a limit
# writes. Too few descriptors for the key file or the report end the run as such a failure does
# (a line, or the report's run-time error 004); with fewer still, the system's loader cannot
# load the program's libraries and says so (status 127). Arguments: the binary, the source
# directory.
set -uo pipefail
source "$(dirname "$0")/lib/common.sh"

# The sanitizers' runtime needs descriptors of its own (UBSan's type checks read the process's
# maps): under these limits it reports faults that are not the program's.
grep -q '^ROTEVAL_SANITIZE:BOOL=ON' "$(dirname "$binary")/CMakeCache.txt" &&
  { echo "skipped: a sanitizer build cannot run under descriptor limits"; exit 77; }

# O = (0, 20, -50), Zs = 40, Zmo = 30, N = 6, step 7; a report.
printf ' 0\r20\r-50\r40\r30\r6\r7\rNO NN ' >"$work/keys"
mkdir "$work/reference"
run_program "the run without a limit" 30 "$work/reference" "$binary" --keys ../keys >/dev/null 2>&1
[ "$status" = 0 ] || fail "the run without a limit: $ended"

for limit in $(seq 3 16); do
  run=$work/limit$limit
  mkdir "$run"
  run_program "limit $limit" 30 "$run" prlimit --nofile="$limit:$limit" \
    "$binary" --keys ../keys --export lesson >/dev/null 2>"$run.err"
  case $status in
    0)
      cmp -s "$run/KIMVEL0.TXT" "$work/reference/KIMVEL0.TXT" ||
        fail "limit $limit: the report differs from the one without a limit"
      ;;
    1) grep -qx "roteval: cannot read the key file '../keys': Too many open files" "$run.err" ||
      fail "limit $limit: status 1 with '$(cat "$run.err")'" ;;
    4) grep -qx "Runtime error 004 at KIMVEL0.TXT (création)." "$run.err" ||
      fail "limit $limit: status 4 with '$(cat "$run.err")'" ;;
    127) grep -q "error while loading shared libraries: .*: Error 24" "$run.err" ||
      fail "limit $limit: status 127 with '$(cat "$run.err")'" ;;
    *) fail "limit $limit: the run ended with $ended: $(head -c 300 "$run.err")" ;;
  esac
  if [ -d "$run/lesson" ]; then
    leftover=$(find "$run/lesson" -name '*.part')
    [ -z "$leftover" ] || fail "limit $limit: partial files left: $leftover"
  fi
  # Every file the export did not write is named in a line of its own.
  for name in KIMVEL0-zoom1.00.svg KIMVEL0-zoom1.00.png KIMVEL0.csv KIMVEL0.html KIMVEL0.xlsx; do
    [ "$status" = 0 ] || break
    [ "$name" = KIMVEL0.xlsx ] && ! grep -q '^XLSXWRITER_FOUND:INTERNAL=1' \
      "$(dirname "$binary")/CMakeCache.txt" && continue
    [ -f "$run/lesson/$name" ] ||
      grep -q "^roteval: export: cannot \(write lesson/$name\|create lesson\): " "$run.err" ||
      fail "limit $limit: $name neither written nor named: $(cat "$run.err")"
  done
done

[ "$failures" = 0 ] && echo "descriptor limits 3 to 16: no crash, every missing file named, the report exact"
[ "$failures" = 0 ]
