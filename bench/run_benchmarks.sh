#!/usr/bin/env bash
# `make bench`: builds the benchmarks in build-bench (optimised, with symbols) and prints each
# figure beside its reference, measured in the same run with the repetitions interleaved
# (median, and the smallest and largest of the repetitions):
#   drawing  the largest sweep's drawing against a plain Bresenham of the same lines (in process)
#   report   the largest report against one write of the same bytes (in process)
#   process  the real binary: start to the title screen against a trivial C++ program, the
#            example, the largest sweep without and with its report or snapshots; peak memory
#   export   the export of the largest sweep (bench/export_bench.sh); its spreadsheet against the
#            same cells written through libxlsxwriter alone (in process)
#   idle     CPU time at the title screen for IDLE_SECONDS, in a window under Xvfb and in the
#            terminal under tmux
#   displays the displays' start-up and pictures (bench/displays/display_bench.sh)
#   web      the web page against the native program (bench/web_bench.sh)
# Usage: bench/run_benchmarks.sh [GROUP...] [-- GOOGLE-BENCHMARK-ARGUMENTS]; all groups by
# default. REPETITIONS sets the repetitions of the whole-process figures (11); BENCH_CMAKE_ARGS
# adds CMake settings, e.g. -DROTEVAL_LTO=ON with BENCH_BUILD=build-bench-lto.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/bench_lib.sh
source "$source_dir/bench/bench_lib.sh"
build=${BENCH_BUILD:-$source_dir/build-bench}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
idle_seconds=${IDLE_SECONDS:-10}
repetitions=${REPETITIONS:-11}

groups=()
while [[ $# -gt 0 && $1 != -- ]]; do
  groups+=("$1")
  shift
done
[[ ${1:-} == -- ]] && shift
[[ ${#groups[@]} -gt 0 ]] || groups=(drawing report process export idle displays web)
wanted() { [[ " ${groups[*]} " == *" $1 "* ]]; }

# shellcheck disable=SC2086 # BENCH_CMAKE_ARGS holds several arguments
cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROTEVAL_BENCH=ON \
  -DROTEVAL_TESTS=OFF ${BENCH_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j "$jobs" --target roteval_bench roteval trivial_program
binary=$build/roteval

work=$(mktemp -d)
cleanup() {
  [[ -n ${xvfb_pid:-} ]] && kill "$xvfb_pid" 2>/dev/null
  [[ -n ${tmux_socket:-} ]] && tmux -S "$tmux_socket" kill-server 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

echo "== Machine"
echo "date: $(date -u '+%Y-%m-%d %H:%M UTC'); tree: $(git -C "$source_dir" rev-parse --short HEAD 2>/dev/null || echo unknown)"
echo "cpu: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //'), $(nproc) cores;" \
  "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "system: $(. /etc/os-release && echo "$PRETTY_NAME"), $(uname -r), $(g++ --version | head -n1)"

filters=()
wanted drawing && filters+=("drawing/")
wanted report && filters+=("report/")
wanted process && filters+=("startup/")
wanted export && filters+=("workbook/")
if [[ ${#filters[@]} -gt 0 ]]; then
  echo
  echo "== In the process (Google Benchmark, repetitions interleaved)"
  filter=$(IFS='|' && echo "${filters[*]}")
  "$build/bench/roteval_bench" --benchmark_filter="$filter" "$@"
fi

# --- Whole processes of the real binary.

# timed FILE COMMAND...: runs COMMAND in a fresh directory and appends its wall time in seconds.
timed() {
  local file=$1 start end
  shift
  rm -rf "$work/run" && mkdir "$work/run"
  start=$EPOCHREALTIME
  (cd "$work/run" && "$@" >/dev/null 2>&1) || true
  end=$EPOCHREALTIME
  awk -v start="$start" -v end="$end" 'BEGIN { print end - start }' >>"$file"
}

# peak COMMAND...: the largest resident set of one run of COMMAND, in kB.
peak() {
  rm -rf "$work/run" && mkdir "$work/run"
  (cd "$work/run" && /usr/bin/time -f '%M' -o "$work/peak" "$@" >/dev/null 2>&1) || true
  tail -n 1 "$work/peak"
}

# compare NAME GOAL OURS-FILE REFERENCE-FILE: one line of figures from times in seconds.
compare() { compare_line "$1" "$2" "$3" "$4" 1000; }

if wanted process; then
  echo
  echo "== Whole processes of $binary ($repetitions rounds, each figure and its reference in turn)"
  printf ' 0 0 -50 40 30 30 10\rNO NN ' >"$work/example.keys"
  printf ' 0 0 -50 40 30 32767 1\rNN NN ' >"$work/largest.keys"
  printf ' 0 0 -50 40 30 32767 1\rNO NN ' >"$work/largest-report.keys"
  title=("$binary" --keys /dev/null) # the title screen, then the keys run out
  trivial=("$build/bench/trivial_program")
  example=("$binary" --keys "$work/example.keys")
  largest=("$binary" --keys "$work/largest.keys")
  with_report=("$binary" --keys "$work/largest-report.keys")
  with_snapshots=("$binary" --keys "$work/largest.keys" --snapshots snapshots)
  for ((round = 0; round < repetitions; ++round)); do
    timed "$work/title" "${title[@]}"
    timed "$work/trivial" "${trivial[@]}"
    timed "$work/example" "${example[@]}"
    timed "$work/largest" "${largest[@]}"
    timed "$work/report" "${with_report[@]}"
    timed "$work/largest2" "${largest[@]}"
    timed "$work/snapshots" "${with_snapshots[@]}"
  done
  printf '%-34s %-29s %-29s %-20s %5s\n' figure "   ours: median (min to max)" \
    "   reference: median (min to max)" "ratio (min to max)" goal
  compare "start to the title screen" - "$work/title" "$work/trivial"
  compare "example (N = 30), with its report" - "$work/example" "$work/trivial"
  compare "largest sweep, with its report" - "$work/report" "$work/largest"
  compare "largest sweep, with --snapshots" 1.5 "$work/snapshots" "$work/largest2"
  echo "(references: a trivial C++ program for the first two lines; the largest sweep without"
  echo " report or snapshots, run just before, for the last two)"

  echo
  echo "== Peak memory (/usr/bin/time, maximum resident set)"
  echo "trivial C++ program:             $(peak "${trivial[@]}") kB"
  echo "roteval --version:               $(peak "$binary" --version) kB"
  echo "title screen:                    $(peak "${title[@]}") kB"
  echo "example (N = 30), with report:   $(peak "${example[@]}") kB"
  echo "largest sweep, with --snapshots: $(peak "${with_snapshots[@]}") kB"
  largest_kb=$(peak "${with_report[@]}")
  verdict=$([[ $largest_kb -lt 16384 ]] && echo met || echo MISSED)
  echo "largest sweep, with report:      $largest_kb kB (goal under 16384 kB: $verdict)"
  # What a process maps before doing anything: the shared libraries' pages it touched.
  echo "shared libraries loaded by roteval: $(ldd "$binary" | wc -l)"
fi

if wanted export; then
  "$source_dir/bench/export_bench.sh" "$binary"
fi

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

if wanted idle; then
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
fi

if wanted displays; then
  echo
  "$source_dir/bench/displays/display_bench.sh" "$build"
fi
if wanted web; then
  echo
  "$source_dir/bench/web_bench.sh" "$binary"
fi
