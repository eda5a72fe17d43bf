#!/usr/bin/env bash
# The web page against the native program, each figure beside its reference measured in the same
# run, the repetitions interleaved (native, page, native, page...), as median and spread and as a
# ratio of the medians to the goal:
#   1. the worst legal sweep (32767 points a side, step 1, with its report) in the page in
#      Debian's headless chromium, opened afresh for each run as a visitor would, from the last
#      key press until the report is listed, against the whole native process doing the same
#      (goal: the page at most 1.5 times the native time);
#   2. the same sweep run again in that page (its "Recommencer"), the engine's compiling done by
#      the first run, against the same native runs: no goal, it shows what the first costs;
#   3. the same sweep with the export on (figures, table, workbook where the page has one,
#      handout), from the last key press until the handout is listed, against the native process
#      with --export (goal: at most 2 times the native time);
#   4. the first screen of the same fresh pages: from the start of the load from file:// to the
#      first frame after the title screen is drawn (goal: at most 100 ms);
#   5. what the page weighs to load (goal: at most 1.5 MB, and 600 KB gzipped).
#   bench/web_bench.sh NATIVE_BINARY      (run_benchmarks.sh passes build-bench/roteval)
# REPEATS=n sets the rounds (default 11); WEB_BUILD the page's build directory (build-web).
set -euo pipefail

native=$(realpath "$1")
source_dir=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/bench_lib.sh
source "$source_dir/bench/bench_lib.sh"
web=${WEB_BUILD:-$source_dir/build-web}
jobs=${JOBS:-2}
repeats=${REPEATS:-11}
tests_web=$source_dir/tests/web

echo "== The web page"
if ! command -v emcmake >/dev/null 2>&1 || ! command -v chromium >/dev/null 2>&1; then
  echo "web page: not measured (needs emscripten and chromium)"
  exit 0
fi
NODE_PATH=/usr/share/nodejs emcmake cmake -S "$source_dir" -B "$web" -DCMAKE_BUILD_TYPE=Release >/dev/null
NODE_PATH=/usr/share/nodejs cmake --build "$web" -j "$jobs" --target roteval >/dev/null
"$tests_web/install_tools.sh"

work=$(mktemp -d)
page_pid=""
cleanup() {
  [[ -n $page_pid ]] && kill "$page_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
keys=' 0 0 -50 40 30 32767 1\rNO NN '
printf "$keys" >"$work/largest.keys"

# The page's runs come from one chromium kept open (bench/web_bench.js): a line asks for one.
coproc page { node "$source_dir/bench/web_bench.js" "$web/index.html" "$work" "$keys"; }
page_pid=$page_PID
page_in=${page[1]}
page_out=${page[0]}

# native FILE [OPTION...]: one whole run in a fresh directory, its wall time in milliseconds
# appended to FILE.
native_run() {
  local file=$1 start end
  shift
  rm -rf "$work/run" && mkdir "$work/run"
  start=$EPOCHREALTIME
  (cd "$work/run" && "$native" --keys "$work/largest.keys" "$@" >/dev/null)
  end=$EPOCHREALTIME
  awk -v start="$start" -v end="$end" 'BEGIN { printf "%.3f\n", (end - start) * 1000 }' >>"$file"
}

for ((round = 0; round < repeats; ++round)); do
  native_run "$work/native.ms"
  echo run >&"$page_in"
  read -r first_screen ms again <&"$page_out" ||
    { echo "web page: the page's run failed" >&2; exit 1; }
  echo "$ms" >>"$work/page.ms"
  echo "$again" >>"$work/page-again.ms"
  echo "$first_screen" >>"$work/first_screen.ms"
  native_run "$work/native-export.ms" --export figures
  echo export >&"$page_in"
  read -r first_screen ms <&"$page_out" || { echo "web page: the page's export failed" >&2; exit 1; }
  echo "$ms" >>"$work/page-export.ms"
done
exec {page_in}>&-
wait "$page_pid" || true
page_pid=""

printf '%-34s %-29s %-29s %-20s %5s\n' figure "   page: median (min to max)" \
  "   native: median (min to max)" "ratio (min to max)" goal
compare_line "largest sweep, with its report" 1.5 "$work/page.ms" "$work/native.ms"
compare_line "the same, again in that page" - "$work/page-again.ms" "$work/native.ms"
compare_line "the same with the export" 2 "$work/page-export.ms" "$work/native-export.ms"
echo "($repeats rounds; the page: the run in a freshly opened page, from the last key press until"
echo " its report (with the export, its handout) is listed, and the same run again in that page;"
echo " native: the whole process, with --export for the last line, run just before it in each round)"
read -r median low high <<<"$(stats "$work/first_screen.ms")"
awk -v m="$median" -v lo="$low" -v hi="$high" 'BEGIN {
  printf "first screen, from the load: %.2f ms (%.2f to %.2f) (goal at most 100 ms: %s)\n",
    m, lo, hi, m <= 100 ? "met" : "MISSED" }'

files=("$web/index.html" "$web/page.js" "$web/page.css" "$web/roteval.js" "$web/roteval-wasm.js"
       "$web/roteval.svg")
bytes=$(cat "${files[@]}" | wc -c)
gzipped=0
for file in "${files[@]}"; do gzipped=$((gzipped + $(gzip -9 -c "$file" | wc -c))); done
awk -v b="$bytes" -v g="$gzipped" 'BEGIN {
  printf "page transfer: %.0f kB (goal at most 1500 kB: %s), gzipped %.0f kB (goal at most 600 kB: %s)\n",
    b / 1000, b <= 1500000 ? "met" : "MISSED", g / 1000, g <= 600000 ? "met" : "MISSED" }'
