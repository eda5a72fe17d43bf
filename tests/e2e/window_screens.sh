#!/usr/bin/env bash
# The window on the screens it meets, under Xvfb. With a window manager (openbox) on 1366×768 and
# 1280×720 (laptops, classroom projectors) and 1920×1080: the window opens as large as the
# screen allows with its frame on the screen (at least 900 pixels wide on the small screens,
# 1280×960 on the large one), showing the title screen whole and crisp (lib/window_picture.py
# against the program's own snapshot); Alt+Enter takes the whole screen, the picture whole
# and crisp in it, and a second Alt+Enter gives the window its size back. Without a window
# manager, on 1366×768 and 1280×720, a window made 20000×20000 by another program is brought
# back to the screen's size, shows the title whole and crisp there, and the example run typed
# into it ends as it should, the golden report written, the process's resident memory within
# the window's goal of 30 MB throughout. Arguments: the binary, the source directory. Exit 77
# when it cannot run here.
set -uo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "$0")/lib/common.sh"

for tool in Xvfb openbox xdotool xwininfo xprop import convert python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
done
cache="$(dirname "$binary")/CMakeCache.txt"
if [ -f "$cache" ] && ! grep -q "^SDL2_FOUND:INTERNAL=1" "$cache"; then
  echo "the binary was built without the window display: skipped"; exit 77
fi
# The sanitizers hold memory of their own, and keep what is freed for a while: there only the
# growth at the resize is measured.
sanitized=false
[ -f "$cache" ] && grep -q "^ROTEVAL_SANITIZE:BOOL=ON" "$cache" && sanitized=true
memory_goal_kb=30720

xvfb_pid=""
manager_pid=""
program_pid=""
# stop PID...: each process given ends, and is waited for.
stop() {
  local pid
  for pid in "$@"; do
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
}
unset WAYLAND_DISPLAY
# openbox keeps its settings and cache here, not in the user's home.
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"

# The program's own pictures of the example run (lib/window_picture.py reads raw RGB): the
# title screen and the finished drawing, the first graphics screen after the form's question.
printf ' 0\r0\r-50\r40\r30\r2\r10\rno nn ' >"$work/keys"
mkdir -p "$work/headless"
(cd "$work/headless" && "$binary" --keys "$work/keys" --snapshots shots) >/dev/null ||
  { echo "FAIL: the headless run of the example failed"; exit 1; }
shots="$work/headless/shots"
form_txt=$(grep -l "Modifier les donn" "$shots"/*.txt | head -1)
drawing_png=""
for png in "$shots"/*.png; do
  [[ $png > ${form_txt%.txt}.png && ! -e ${png%.png}.txt ]] && { drawing_png=$png; break; }
done
[ -n "$drawing_png" ] || { echo "FAIL: no snapshot of the drawing"; exit 1; }
convert "$shots/0001.png" -depth 8 "rgb:$work/title.rgb"
convert "$drawing_png" -depth 8 "rgb:$work/drawing.rgb"

# start_server WIDTH HEIGHT: an Xvfb of that size, its number in $DISPLAY.
start_server() {
  screen_width=$1 screen_height=$2
  start_xvfb "screen-${1}x${2}" -screen 0 "${1}x${2}x24"
  xvfb_pid=$xvfb
}

manager_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

manager_ready_or_gone() { manager_ready || ! kill -0 "$manager_pid" 2>/dev/null; }

# start_manager: openbox on the display, started again (three times at most) when it ends at once,
# as it has done on a loaded machine, saying that it could not open the display.
start_manager() {
  local attempt
  for attempt in 1 2 3; do
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    manager_pid=$!
    until_true 100 manager_ready_or_gone
    manager_ready && return 0
    kill "$manager_pid" 2>/dev/null
    wait "$manager_pid" 2>/dev/null
  done
  fail "openbox did not start: $(cat "$work/openbox.log")"
  return 1
}

# open_window DIR: the program on the window display in DIR, its window in $window.
open_window() {
  mkdir -p "$1"
  (cd "$1" && exec "$binary" --display=window) 2>"$1/stderr.txt" &
  program_pid=$!
  window=$(timeout 20 xdotool search --sync --pid "$program_pid" 2>/dev/null | head -1)
  [ -n "$window" ] || { fail "no window: $(cat "$1/stderr.txt")"; return 1; }
}

# The window's client area on the screen, in $X $Y $WIDTH $HEIGHT.
read_geometry() {
  eval "$(xwininfo -id "$window" | awk '/Absolute upper-left X/ { print "X=" $NF }
    /Absolute upper-left Y/ { print "Y=" $NF } /Width:/ { print "WIDTH=" $NF }
    /Height:/ { print "HEIGHT=" $NF }')"
}

geometry_is() { read_geometry && [ "$X $Y $WIDTH $HEIGHT" = "$1" ]; }
size_is() { read_geometry && [ "$WIDTH $HEIGHT" = "$1" ]; }

# shows PICTURE: the window shows PICTURE (640×480 raw RGB) whole and crisp, now.
shows() {
  read_geometry &&
    import -window root -depth 8 "rgb:$work/screen.rgb" 2>/dev/null &&
    python3 "$source_dir/tests/e2e/lib/window_picture.py" "$work/screen.rgb" "$screen_width" \
      "$1" 640 480 "$X" "$Y" "$WIDTH" "$HEIGHT" >"$work/picture.out"
}

# expect_picture PICTURE WHAT: waits up to 10 s for it.
expect_picture() {
  until_true 40 shows "$1" ||
    fail "$2: the window ($X, $Y, $WIDTH×$HEIGHT) does not show it: $(cat "$work/picture.out")"
}

# The frame's left, right, top and bottom, as the window manager says them.
frame_extents() {
  xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ,
}

# check_first_window WHAT MIN_WIDTH MIN_HEIGHT: the first window's size, its frame on the screen.
check_first_window() {
  local what=$1 left right top bottom
  read_geometry
  read -r left right top bottom <<<"$(frame_extents)"
  echo "$what: the window opens at $WIDTH×$HEIGHT at ($X, $Y), frame $left $right $top $bottom"
  ((WIDTH >= $2 && HEIGHT >= $3)) ||
    fail "$what: the window opens at $WIDTH×$HEIGHT, not at least $2×$3"
  ((X - left >= 0 && Y - top >= 0 && X + WIDTH + right <= screen_width &&
    Y + HEIGHT + bottom <= screen_height)) ||
    fail "$what: the window ($X, $Y, $WIDTH×$HEIGHT, frame $left $right $top $bottom) is not all on the screen"
}

# On each screen with a window manager: the first window, full screen and back.
screens_with_manager=(
  # screen     at least
  "1366 768    900 675"
  "1280 720    900 675"
  "1920 1080   1280 960"
)
for screen in "${screens_with_manager[@]}"; do
  read -r width height min_width min_height <<<"$screen"
  what="${width}×${height} with openbox"
  start_server "$width" "$height"
  if start_manager && open_window "$work/run-$width"; then
    expect_picture "$work/title.rgb" "$what, the first window"
    check_first_window "$what" "$min_width" "$min_height"
    first_size="$WIDTH $HEIGHT"
    xdotool key --window "$window" alt+Return
    until_true 50 geometry_is "0 0 $width $height" ||
      fail "$what: full screen is at ($X, $Y, $WIDTH×$HEIGHT)"
    expect_picture "$work/title.rgb" "$what, full screen"
    xdotool key --window "$window" alt+Return
    until_true 50 size_is "$first_size" ||
      fail "$what: back from full screen at $WIDTH×$HEIGHT, not $first_size"
    expect_picture "$work/title.rgb" "$what, back from full screen"
  fi
  stop "$program_pid" "$manager_pid" "$xvfb_pid"
  program_pid="" manager_pid="" xvfb_pid=""
done

# The process's resident memory and its peak, in kB.
resident_kb() { awk '/^VmRSS/ { print $2 }' "/proc/$program_pid/status"; }
peak_kb() { awk '/^VmHWM/ { print $2 }' "/proc/$program_pid/status"; }

# keys KEY...: and typed TEXT: into the window.
keys() { xdotool windowfocus --sync "$window" key --delay 30 "$@"; }
typed() { xdotool windowfocus --sync "$window" type --delay 30 -- "$1"; }

# Without a window manager, a window made far larger than the screen.
for screen in "1366 768" "1280 720"; do
  read -r width height <<<"$screen"
  what="${width}×${height} without a window manager"
  start_server "$width" "$height"
  run="$work/huge-$width"
  if open_window "$run"; then
    expect_picture "$work/title.rgb" "$what, the first window"
    first_resident=$(resident_kb)
    xdotool windowsize "$window" 20000 20000
    until_true 50 geometry_is "0 0 $width $height" ||
      fail "$what: after 20000×20000 the window is $WIDTH×$HEIGHT, not the screen's size"
    expect_picture "$work/title.rgb" "$what, made 20000×20000"
    resized_resident=$(resident_kb)
    ((resized_resident - first_resident <= memory_goal_kb)) ||
      fail "$what: the process grew from $first_resident kB to $resized_resident kB at 20000×20000"
    keys space
    for line in 0 0 -50 40 30 2 10; do typed "$line"; keys Return; done
    typed "no"
    expect_picture "$work/drawing.rgb" "$what, the drawing"
    peak=$(peak_kb)
    echo "$what: resident $first_resident kB at the first window, $resized_resident kB at" \
      "20000×20000, at most $peak kB"
    if ! $sanitized && ((peak > memory_goal_kb)); then
      fail "$what: the process held $peak kB, over the goal of $memory_goal_kb kB"
    fi
    keys space n n space
    until_true 100 eval '! kill -0 "$program_pid" 2>/dev/null'
    wait "$program_pid"
    status=$?
    program_pid=""
    [ "$status" = 0 ] || fail "$what: exit status $status after the farewell, expected 0"
    cmp -s "$run/KIMVEL0.TXT" "$golden" || fail "$what: KIMVEL0.TXT is not the golden report"
  fi
  stop "$program_pid" "$xvfb_pid"
  program_pid="" xvfb_pid=""
done

[ "$failures" = 0 ] && echo "window on its screens: all checks passed"
[ "$failures" = 0 ]
