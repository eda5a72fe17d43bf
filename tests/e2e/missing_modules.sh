#!/usr/bin/env bash
# A module that cannot be loaded is named with the reason, and the rest of the run goes on: the
# program copied alone into a folder of its own finds no module beside it or in its
# ../lib/roteval. Its export then writes every file but the spreadsheet, whose one line says why,
# whether the module is missing, is no shared object, is one without the module's entry or is a
# module of another interface version; the terminal display says why it cannot start.
# Arguments: the binary, the source directory.
set -uo pipefail
source "$(dirname "$0")/lib/common.sh"

cache="$(dirname "$binary")/CMakeCache.txt"
built() { grep -q "^$1:INTERNAL=1" "$cache"; }
built XLSXWRITER_FOUND || { echo "skipped: built without libxlsxwriter"; exit 77; }

alone=$work/bin/roteval
mkdir -p "$work/bin"
cp "$binary" "$alone"
module=$work/bin/roteval-spreadsheet.so
# A shared object that is not one of the program's modules: the zlib the program links.
other_library=$(ldd "$binary" | awk '/libz\.so/ { print $3 }')
other_interface=$(dirname "$binary")/tests/roteval-other-interface.so
# O = (0, 20, -50), Zs = 40, Zmo = 30, N = 6, step 7; a report.
printf ' 0\r20\r-50\r40\r30\r6\r7\rNO NN ' >"$work/keys"

# case | what stands in the module's place | the reason the export gives (a regular expression)
cases=(
  "missing||the module roteval-spreadsheet\.so is not installed beside the program or in its lib/roteval folder"
  "not a shared object|text|cannot load $module: .*"
  "no entry|$other_library|$module is not a module of this program"
  "other interface|$other_interface|$module is a module of interface version [0-9]+, this program needs [0-9]+"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name stand_in reason <<<"$entry"
  rm -rf "$module" "$work/lesson" "$work/KIMVEL0.TXT"
  if [ "$stand_in" = text ]; then echo "not a module" >"$module"; fi
  if [ -f "$stand_in" ]; then cp "$stand_in" "$module"; fi
  run_program "$name" 60 "$work" "$alone" --keys keys --export lesson >/dev/null 2>"$work/err"
  [ "$status" = 0 ] || fail "$name: the run ended with $ended: $(cat "$work/err")"
  expected="roteval: export: cannot write lesson/KIMVEL0\.xlsx: $reason"
  [ "$(wc -l <"$work/err")" = 1 ] && grep -qxE "$expected" "$work/err" ||
    fail "$name: standard error is '$(cat "$work/err")', not one line matching '$expected'"
  files=$(cd "$work/lesson" && ls | xargs)
  [ "$files" = "KIMVEL0-zoom1.00.png KIMVEL0-zoom1.00.svg KIMVEL0.csv KIMVEL0.html" ] ||
    fail "$name: the export wrote '$files'"
  [ -s "$work/KIMVEL0.TXT" ] || fail "$name: no report"
done

if built NCURSESW_FOUND && built CHAFA_FOUND; then
  run_program "the terminal without its module" 30 "$work" "$alone" --display=terminal \
    </dev/null >/dev/null 2>"$work/err"
  expected="roteval: cannot use the terminal display: the module roteval-terminal.so is not installed beside the program or in its lib/roteval folder"
  [ "$status" = 1 ] && [ "$(cat "$work/err")" = "$expected" ] ||
    fail "the terminal without its module: $ended, '$(cat "$work/err")'"
fi

[ "$failures" = 0 ] && echo "missing modules: each named with its reason, the rest of the run unharmed"
[ "$failures" = 0 ]
