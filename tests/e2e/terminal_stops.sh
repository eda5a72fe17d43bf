#!/usr/bin/env bash
# The terminal display stopped and continued (the drawing comes back at once), and on a terminal
# that nobody reads (every ending signal ends the run within a second, the terminal's settings
# given back): tests/e2e/lib/terminal_stops.py. Arguments: the binary, the source directory.
set -uo pipefail
source "$(dirname "$0")/lib/common.sh"
command -v python3 >/dev/null || { echo "skipped: python3 is missing"; exit 77; }
cache="$(dirname "$binary")/CMakeCache.txt"
grep -q "^NCURSESW_FOUND:INTERNAL=1" "$cache" && grep -q "^CHAFA_FOUND:INTERNAL=1" "$cache" ||
  { echo "skipped: built without the terminal display"; exit 77; }

python3 "$source_dir/tests/e2e/lib/terminal_stops.py" "$binary" "$work" ||
  fail "the terminal display stopped or stalled (see above)"
[ "$failures" = 0 ] && echo "terminal stops: the drawing back after SIGCONT, every signal ends a stalled run"
[ "$failures" = 0 ]
