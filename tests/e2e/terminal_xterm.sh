#!/usr/bin/env bash
# The terminal display in a real xterm with sixel graphics (xterm -ti vt340) under Xvfb, which
# drops a sixel picture larger than its maxGraphicSize (1000×1000 unless set) and, as Debian 12's
# xterm 379, does not say how large a picture it takes. The whole example lesson is typed
# through XTEST in an xterm of 1920×1079 pixels, one of 636×468 and one of 80×24 cells; at each
# graphics screen, and at the form where the 80×24 terminal shows it as a picture, the screen
# must show the headless snapshot's picture at the size that fits, exactly in the colours the
# sixel palette gives; the run ends with status 0 and the golden report.
# Arguments: the binary, the source directory. Exit 77 when it cannot run here.
set -uo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "$0")/lib/common.sh"

for tool in Xvfb xterm xdotool python3 convert; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
done
cache="$(dirname "$binary")/CMakeCache.txt"
grep -q "^NCURSESW_FOUND:INTERNAL=1" "$cache" && grep -q "^CHAFA_FOUND:INTERNAL=1" "$cache" ||
  { echo "the binary was built without the terminal display: skipped"; exit 77; }

# The example lesson: title key; O = (0, 0, -50), Zs = 40, Zmo = 30, N = 2, step 10; no
# change, a report; a key after the drawing; no zoom change, no other torsor; a key after the
# farewell. The same keys headless give the snapshots of its screens.
headless="$work/headless"
mkdir -p "$headless"
printf ' 0\r0\r-50\r40\r30\r2\r10\rno nn ' > "$work/keys"
run_program "the headless run" 60 "$headless" "$binary" --keys "$work/keys" \
  --snapshots "$headless/shots" >/dev/null
[ "$status" = 0 ] || { fail "the headless run of the example: $ended"; exit 1; }
shots="$headless/shots"
graphics=()
for png in "$shots"/*.png; do [ -e "${png%.png}.txt" ] || graphics+=("$png"); done
form_txt=$(grep -l "Modifier les donn" "$shots"/*.txt | head -1)
form_png="${form_txt%.txt}.png"
# The title, then the drawing and the three questions under it.
[ "${#graphics[@]}" = 5 ] && [ -n "$form_txt" ] ||
  { echo "FAIL: the snapshots are not those of the example"; ls "$shots"; exit 1; }

# Xvfb keeps its screen in an XWD file, read directly. It draws the pointer there, at the middle
# of the screen: away from the pictures.
mkdir -p "$work/fb"
start_xvfb screen -screen 0 1920x1200x24 -fbdir "$work/fb"

# Waits (up to 15 s) until the screen shows the picture of snapshot $1 at $2 × $3 pixels.
expect_picture() {
  local png=$1 width=$2 height=$3 what=$4
  if python3 "$source_dir/tests/e2e/lib/xterm_pictures.py" "$work/fb/Xvfb_screen0" "$png" \
    0 0 "$width" "$height" 15 > "$work/compare.out"; then
    echo "$name, $what:$(cat "$work/compare.out")"
  else
    fail "$name, $what: the xterm does not show the picture"
    cat "$work/compare.out"
  fi
}

keys() { xdotool windowfocus --sync "$window" key --delay 40 "$@"; }
typed() { xdotool windowfocus --sync "$window" type --delay 40 -- "$1"; }

# Runs the example lesson in an xterm of $2 cells (6×13 pixels each, no border) at the top
# left of the screen; graphics pictures are $3 × $4 pixels, the form's picture (when the
# cells do not fit) $5 × $6.
lesson() {
  name=$1
  local geometry=$2 width=$3 height=$4 form_width=${5:-} form_height=${6:-}
  local dir="$work/$name"
  mkdir -p "$dir"
  # A run of the tests under tmux or GNU screen must not make the xterm's program think it is.
  start_program "$dir" xterm -ti vt340 -b 0 -bw 0 -geometry "$geometry+0+0" \
    -xrm 'XTerm*cursorBlink: false' \
    -e env -u TMUX -u STY -u KITTY_WINDOW_ID -u TERM_PROGRAM -u VTE_VERSION LC_ALL=C.UTF-8 \
    sh -c "'$binary' --display=terminal 2> stderr.txt; echo \$? > status.txt" \
    2> "$dir/xterm.log"
  local xterm=$pid
  window=$(timeout 20 xdotool search --sync --pid "$xterm" 2>/dev/null | head -1)
  [ -n "$window" ] || { fail "$name: no xterm window"; cat "$dir/xterm.log"; return; }
  # The sizes asked for assume xterm's usual font, "fixed", of 6×13 pixels.
  eval "$(xdotool getwindowgeometry --shell "$window")"
  [ "${WIDTH}x$HEIGHT" = "$((${geometry%x*} * 6))x$((${geometry#*x} * 13))" ] ||
    fail "$name: the xterm is ${WIDTH}×$HEIGHT pixels, not $geometry cells of 6×13"

  expect_picture "${graphics[0]}" "$width" "$height" "title screen"
  keys space
  for line in 0 0 -50 40 30 2 10; do typed "$line"; keys Return; done
  [ -n "$form_width" ] && expect_picture "$form_png" "$form_width" "$form_height" "form"
  typed "no"
  expect_picture "${graphics[1]}" "$width" "$height" "drawing"
  keys space
  expect_picture "${graphics[2]}" "$width" "$height" "zoom question"
  keys n n
  expect_picture "${graphics[4]}" "$width" "$height" "farewell"
  keys space

  # The xterm ends with the program.
  await_program "$name: the xterm" "$xterm" 10
  [ "$status" = 0 ] || fail "$name: the xterm's $ended"
  local program_status
  program_status=$(cat "$dir/status.txt" 2>/dev/null || echo none)
  [ "$program_status" = 0 ] || fail "$name: the program's $(status_words "$program_status")"
  [ -s "$dir/stderr.txt" ] && fail "$name: standard error holds '$(cat "$dir/stderr.txt")'"
  cmp -s "$dir/KIMVEL0.TXT" "$golden" || fail "$name: KIMVEL0.TXT is not the golden report"
}

# 1920×1079 pixels: twice the screen would fit the window, but not the 1000×1000 that xterm
# takes; the form in cells.
lesson large 320x83 640 480
# 636×468 pixels: shrunk to fit above the last row (35 rows of 13 pixels), every line kept.
lesson small 106x36 606 455
# 80×24 cells: too few rows for the text screens, which come as the window's 640×400 picture,
# shrunk as the graphics are.
lesson 80x24 80x24 398 299 478 299

[ "$failures" = 0 ] && echo "terminal in xterm: all checks passed"
[ "$failures" = 0 ]
