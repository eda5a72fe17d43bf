#!/usr/bin/env bash
# The program loads a module's libraries only when its part is used: a headless run maps
# neither SDL2 nor chafa nor ncurses nor the spreadsheet's libxlsxwriter (and the zip and crypto
# libraries under it), a window run maps SDL2 and not the terminal's, and the binary itself needs
# none of them. Arguments: the binary, the source directory.
set -uo pipefail
source "$(dirname "$0")/lib/common.sh"

display_libraries='libSDL2|libchafa|libncurses|libglib|libX11'
module_libraries="$display_libraries|libxlsxwriter|libminizip|libcrypto"
needed=$(ldd "$binary" | grep -E "$module_libraries")
[ -z "$needed" ] || fail "the binary needs its modules' libraries at start: $needed"

# maps_of PID: the shared libraries the process has mapped.
maps_of() { awk '{ print $6 }' "/proc/$1/maps" | grep '\.so' | sort -u; }

# wait_mapped PID PATTERN: up to 5 s for the process to map a library matching PATTERN.
wait_mapped() {
  for _ in $(seq 50); do maps_of "$1" | grep -qE "$2" && return 0; sleep 0.1; done
  return 1
}

# A headless run waiting for its first key on a pipe, the export on: no workbook is written yet.
mkfifo "$work/keys"
start_program "$work" "$binary" --keys "$work/keys" --export "$work/lesson" >/dev/null 2>&1
headless=$pid
exec 3> "$work/keys"
wait_mapped "$headless" 'libz\.so' || fail "the headless run did not start"
loaded=$(maps_of "$headless" | grep -E "$module_libraries")
[ -z "$loaded" ] || fail "a headless run maps its modules' libraries: $loaded"
exec 3>&-
await_program "the headless run" "$headless" 30
[ "$status" = 2 ] || fail "the headless run without keys: $ended, expected 2 (the keys ended)"

cache="$(dirname "$binary")/CMakeCache.txt"
if [ -f "$cache" ] && grep -q "^SDL2_FOUND:INTERNAL=1" "$cache"; then
  start_program "$work" env SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software \
    "$binary" --display=window >/dev/null 2>"$work/window.err"
  window=$pid
  if wait_mapped "$window" 'libSDL2'; then
    loaded=$(maps_of "$window" | grep -E 'libchafa|libncurses')
    [ -z "$loaded" ] || fail "a window run maps the terminal's libraries: $loaded"
  else
    fail "the window run never loaded SDL2 ($(cat "$work/window.err"))"
  fi
  kill "$window" 2>/dev/null
  await_program "the window run" "$window" 30
  [ "$status" = 143 ] || fail "the window run: $ended after SIGTERM, expected 143"
fi

[ "$failures" = 0 ] && echo "modules' libraries loaded only when their part is used: all checks passed"
[ "$failures" = 0 ]
