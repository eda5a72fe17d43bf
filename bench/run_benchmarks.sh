#!/usr/bin/env bash
# `make bench`: builds the benchmarks in build-bench (optimised, with symbols) and measures
#   1. the drawing, the report and the start-up, each as a ratio to its reference;
#   2. the peak memory of a headless run of the largest sweep (goal: under 16 MB);
#   3. the CPU time of the program idle at the title screen for ten seconds, in a window
#      under Xvfb and in the terminal under tmux (goal: at most 0.1% of a core);
#   4. the displays' start-up and pictures (bench/displays/display_bench.sh).
# Arguments are handed to the benchmark program (e.g. --benchmark_filter=drawing).
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=${BENCH_BUILD:-$source_dir/build-bench}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
idle_seconds=${IDLE_SECONDS:-10}

cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROTEVAL_BENCH=ON \
  -DROTEVAL_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target roteval_bench roteval
binary=$build/roteval

work=$(mktemp -d)
cleanup() {
  [[ -n ${xvfb_pid:-} ]] && kill "$xvfb_pid" 2>/dev/null
  [[ -n ${tmux_socket:-} ]] && tmux -S "$tmux_socket" kill-server 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

echo "== Benchmarks"
"$build/bench/roteval_bench" "$@"

echo
echo "== Peak memory, headless, largest sweep (65,535 points) with its report"
printf ' 0 0 -50 40 30 32767 1\rNO NN ' >"$work/largest.keys"
(cd "$work" && /usr/bin/time -f '%M' -o "$work/largest.rss" "$binary" --keys largest.keys)
peak_kb=$(cat "$work/largest.rss")
verdict=$([[ $peak_kb -lt 16384 ]] && echo met || echo MISSED)
echo "peak resident set: $peak_kb kB (goal under 16384 kB: $verdict)"

# cpu_ticks PID: user + system time of the process, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# idle PID WHERE: the CPU share of PID over idle_seconds, once it has settled for two seconds.
idle() {
  sleep 2
  if ! kill -0 "$1" 2>/dev/null; then
    echo "idle in $2: not measured (the program did not stay up)"
    return
  fi
  local before after hz
  hz=$(getconf CLK_TCK)
  before=$(cpu_ticks "$1")
  sleep "$idle_seconds"
  after=$(cpu_ticks "$1")
  awk -v t=$((after - before)) -v hz="$hz" -v s="$idle_seconds" -v where="$2" 'BEGIN {
    share = 100 * t / hz / s
    printf "idle in %s: %d ticks in %d s = %.3f%% of a core (goal at most 0.1%%: %s)\n",
      where, t, s, share, share <= 0.1 ? "met" : "MISSED" }'
}

echo
echo "== Idle at the title screen"
if command -v Xvfb >/dev/null 2>&1; then
  Xvfb :97 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  sleep 1
  DISPLAY=:97 "$binary" --display=window >"$work/window.out" 2>&1 &
  window_pid=$!
  idle "$window_pid" "the window (Xvfb)"
  kill "$window_pid" 2>/dev/null || true
else
  echo "idle in the window: not measured (no Xvfb)"
fi
if command -v tmux >/dev/null 2>&1; then
  tmux_socket=$work/tmux.socket
  tmux -S "$tmux_socket" -f /dev/null new-session -d -x 100 -y 40 \
    "echo \$\$ >'$work/terminal.pid' && exec '$binary' --display=terminal 2>'$work/terminal.err'"
  sleep 0.5
  idle "$(cat "$work/terminal.pid")" "the terminal (tmux)"
else
  echo "idle in the terminal: not measured (no tmux)"
fi

"$source_dir/bench/displays/display_bench.sh" "$build"
