#!/usr/bin/env bash
# Alt+Enter in the window under Xvfb without a window manager, where the window keeps its size
# although SDL believes it full screen: the window must go on showing the whole picture, placed
# from what it really shows, after one Alt+Enter and after a second one. Arguments: the binary,
# the source directory. Exit 77 when it cannot run here.
set -uo pipefail
source "$(dirname "$0")/lib/common.sh"

for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
done
cache="$(dirname "$binary")/CMakeCache.txt"
if [ -f "$cache" ] && ! grep -q "^SDL2_FOUND:INTERNAL=1" "$cache"; then
  echo "the binary was built without the window display: skipped"; exit 77
fi

start_xvfb screen -screen 0 1600x1200x24
start_program "$work" "$binary" --display=window 2> "$work/stderr.txt"
program_pid=$pid
window=$(timeout 20 xdotool search --sync --pid "$program_pid" 2>/dev/null | head -1)
[ -n "$window" ] || { fail "no window ($(cat "$work/stderr.txt"))"; exit 1; }

# What the window shows, as raw RGB, once two looks half a second apart agree and it is not
# all one colour (up to 10 s).
shown() {
  local previous="" now
  for _ in $(seq 20); do
    now=$(import -window "$window" rgb:- 2>/dev/null | md5sum)
    if [ "$now" = "$previous" ] &&
       [ "$(import -window "$window" -format '%k' info:- 2>/dev/null)" -gt 1 ]; then
      echo "$now"
      return
    fi
    previous=$now
    sleep 0.5
  done
  echo "unsettled"
}

before=$(shown)
geometry=$(xdotool getwindowgeometry "$window" | grep Geometry)
xdotool key --window "$window" alt+Return
[ "$(shown)" = "$before" ] || fail "after Alt+Enter the window ($geometry) shows another picture"
xdotool key --window "$window" alt+Return
[ "$(shown)" = "$before" ] || fail "after a second Alt+Enter the window shows another picture"

# The run is ended by SIGTERM, as from a session that closes.
kill -TERM "$program_pid"
await_program "the window run" "$program_pid" 10
[ "$status" = 143 ] || fail "the window run: $ended after SIGTERM, expected 143"
grep -qx "roteval: terminated by signal 15" "$work/stderr.txt" ||
  fail "the window run: standard error holds '$(cat "$work/stderr.txt")'"

[ "$failures" = 0 ] && echo "window full screen without a window manager: all checks passed"
[ "$failures" = 0 ]
