#!/usr/bin/env bash
# The displays' figures, each side by side with what it is measured against, the runs taken in
# turn (REPEATS each, 21 by default), as median and spread and as a ratio to the goal:
#   1. the window's first frame under Xvfb (time from the start, resident memory) against a
#      minimal SDL2 program showing one 640×480 frame enlarged to a window of the size ours
#      opened at (goal: at most 1.2 times it, 100 ms and 30 MB);
#   2. the terminal's CPU time per picture, sixel, kitty and mosaic (goal: at most 30 ms);
#   3. the whole headless process to the title screen against a trivial C++ program (goal: at
#      most 2 times it).
# bench/displays/display_bench.sh BUILD: BUILD is a build directory of the benchmarks
# (configured with ROTEVAL_BENCH=ON), where the helpers are built.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=bench/bench_lib.sh
source "$source_dir/bench/bench_lib.sh"
build=$(realpath "$1")
repeats=${REPEATS:-21}
cmake --build "$build" -j "${JOBS:-2}" --target roteval spawn_timer first_frame_probe \
  trivial_program minimal_window >/dev/null
binary=$build/roteval
helpers=$build/bench/displays

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# compare WHAT UNIT OURS-FILE THEIRS-FILE COLUMN RATIO-GOAL [ABSOLUTE-GOAL]
compare() {
  local what=$1 unit=$2 ours theirs
  read -r -a ours <<<"$(stats "$3" "$5")"
  read -r -a theirs <<<"$(stats "$4" "$5")"
  awk -v what="$what" -v unit="$unit" -v o="${ours[0]}" -v ol="${ours[1]}" -v oh="${ours[2]}" \
      -v t="${theirs[0]}" -v tl="${theirs[1]}" -v th="${theirs[2]}" -v goal="$6" \
      -v absolute="${7:-}" -v n="$repeats" 'BEGIN {
    ratio = o / t
    verdict = ratio <= goal && (absolute == "" || o <= absolute) ? "met" : "MISSED"
    printf "%s: %.2f %s (%.2f-%.2f) against %.2f %s (%.2f-%.2f), %d runs each: ratio %.2f " \
      "(goal at most %.1f%s): %s\n", what, o, unit, ol, oh, t, unit, tl, th, n, ratio, goal,
      absolute == "" ? "" : sprintf(" and %s %s", absolute, unit), verdict }'
}

echo "== Displays: start-up and pictures"
if command -v Xvfb >/dev/null 2>&1; then
  exec 3>"$work/display-number"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 2>"$work/xvfb.log" &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 100); do [[ -s $work/display-number ]] && break; sleep 0.1; done
  for run in $(seq "$repeats"); do
    for program in ours minimal; do
      command=("$binary" --display=window)
      # The reference shows its frame at the size ours opened at in this round.
      if [[ $program == minimal ]]; then
        read -r width height < <(awk 'END { print $4, $5 }' "$work/ours.frame")
        command=("$helpers/minimal_window" "$width" "$height")
      fi
      # The probe ends the program at its first frame; one that never shows one is stopped.
      DISPLAY=":$(cat "$work/display-number")" LD_PRELOAD="$helpers/first_frame_probe.so" \
        ROTEVAL_PROBE_OUT="$work/$program.frame" timeout 20 "$helpers/spawn_timer" \
        "${command[@]}" >/dev/null && [[ $(wc -l <"$work/$program.frame") -eq $run ]] ||
        { echo "window: $program showed no frame" >&2; exit 1; }
    done
  done
  awk '{ print $1, $2 / 1024, $3 }' "$work/ours.frame" >"$work/ours.mb"
  awk '{ print $1, $2 / 1024, $3 }' "$work/minimal.frame" >"$work/minimal.mb"
  compare "window, first frame" ms "$work/ours.mb" "$work/minimal.mb" 1 1.2 100
  compare "window, resident at the first frame" MB "$work/ours.mb" "$work/minimal.mb" 2 1.2 30
  read -r -a threads <<<"$(stats "$work/ours.mb" 3)"
  echo "window, threads at the first frame: ${threads[0]}"
else
  echo "window: not measured (no Xvfb)"
fi

python3 "$source_dir/bench/displays/terminal_cpu.py" "$binary" "$source_dir" \
  "${TERMINAL_REPEATS:-5}"

for _ in $(seq "$repeats"); do
  (cd "$work" && "$helpers/spawn_timer" "$binary" --keys /dev/null) >>"$work/headless.ms"
  "$helpers/spawn_timer" "$build/bench/trivial_program" >>"$work/trivial.ms"
done
compare "headless, whole process to the title screen" ms "$work/headless.ms" "$work/trivial.ms" 1 2
