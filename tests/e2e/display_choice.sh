#!/usr/bin/env bash
# The automatic choice of display tells a person at a terminal who gets no screen why, in one
# line, instead of leaving what looks like a hung program: standard output that is not a
# terminal (`make run | tee log`), a terminal whose locale is not UTF-8. Arguments: the binary,
# the source directory. Exit 77 when no locale can be made here.
set -uo pipefail
source "$(dirname "$0")/lib/common.sh"

cache="$(dirname "$binary")/CMakeCache.txt"
grep -q "^NCURSESW_FOUND:INTERNAL=1" "$cache" && grep -q "^CHAFA_FOUND:INTERNAL=1" "$cache" ||
  { echo "skipped: built without the terminal display"; exit 77; }
mkdir -p "$work/locales"
localedef -i fr_FR -f ISO-8859-1 "$work/locales/fr_FR.ISO-8859-1" 2>/dev/null ||
  { echo "skipped: localedef cannot make fr_FR.ISO-8859-1 (package locales)"; exit 77; }

# case # environment # the command, run on a pseudo-terminal # its status # the line expected. A
# pipeline's status is its last command's: cat's.
cases=(
  "output piped#LC_ALL=C.UTF-8#'$binary' | cat#0#roteval: standard output is not a terminal; running headless: keys from the terminal, no screen shown"
  "ISO-8859-1#LOCPATH=$work/locales LC_ALL=fr_FR.ISO-8859-1#'$binary'#2#roteval: cannot use the terminal display: the terminal display needs a UTF-8 locale (LANG or LC_ALL); running headless: keys from the terminal, no screen shown"
)
for entry in "${cases[@]}"; do
  IFS='#' read -r name environment command expected_status expected <<<"$entry"
  # No key comes: the run ends with its input. script -e ends with the command's status.
  run_program "$name" 20 "$work" env -u DISPLAY -u WAYLAND_DISPLAY $environment \
    script -qec "$command" /dev/null </dev/null >"$work/out"
  [ "$status" = "$expected_status" ] || fail "$name: $ended, expected $expected_status"
  tr -d '\r' <"$work/out" >"$work/lines"
  grep -qxF "$expected" "$work/lines" ||
    fail "$name: no line '$expected' in: $(cat -A "$work/lines")"
  grep -qx "roteval: keyboard input ended" "$work/lines" ||
    fail "$name: the run did not end with its input: $(cat -A "$work/lines")"
done

[ "$failures" = 0 ] && echo "display choice: a person at a terminal without a screen is told why"
[ "$failures" = 0 ]
