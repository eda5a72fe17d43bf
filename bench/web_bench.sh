#!/usr/bin/env bash
# The web page against the native program: the worst legal sweep (32767 points, step 1, with
# its report) run in the page in Debian's headless chromium and natively (goal: the page at
# most 3 times the native time), and what the page weighs to load (goal: at most 1.5 MB, and
# 600 KB gzipped).
#   bench/web_bench.sh NATIVE_BINARY
set -euo pipefail

native=$(realpath "$1")
source_dir=$(cd "$(dirname "$0")/.." && pwd)
web=${WEB_BUILD:-$source_dir/build-web}
jobs=${JOBS:-2}
tests_web=$source_dir/tests/web

echo "== The web page"
if ! command -v emcmake >/dev/null 2>&1 || ! command -v chromium >/dev/null 2>&1; then
  echo "web page: not measured (needs emscripten and chromium)"
  exit 0
fi
NODE_PATH=/usr/share/nodejs emcmake cmake -S "$source_dir" -B "$web" -DCMAKE_BUILD_TYPE=Release >/dev/null
NODE_PATH=/usr/share/nodejs cmake --build "$web" -j "$jobs" >/dev/null
if [ ! -f "$tests_web/node_modules/.package-lock.json" ]; then
  (cd "$tests_web" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
keys=' 0 0 -50 40 30 32767 1\rNO NN '

# The native run, best of three, in milliseconds.
printf "$keys" >"$work/largest.keys"
native_ms=
for _ in 1 2 3; do
  start=$(date +%s%N)
  (cd "$work" && "$native" --keys largest.keys)
  ms=$((($(date +%s%N) - start) / 1000000))
  [[ -z $native_ms || $ms -lt $native_ms ]] && native_ms=$ms
done
page_ms=$(node "$source_dir/bench/web_bench.js" "$web/index.html" "$work" "$keys")
awk -v page="$page_ms" -v native="$native_ms" 'BEGIN {
  ratio = page / native
  printf "largest sweep with its report: page %d ms, native %d ms: %.1f times (goal at most 3: %s)\n",
    page, native, ratio, ratio <= 3 ? "met" : "MISSED" }'

files=("$web/index.html" "$web/page.js" "$web/page.css" "$web/roteval.js")
bytes=$(cat "${files[@]}" | wc -c)
gzipped=0
for file in "${files[@]}"; do gzipped=$((gzipped + $(gzip -9 -c "$file" | wc -c))); done
awk -v b="$bytes" -v g="$gzipped" 'BEGIN {
  printf "page transfer: %.0f kB (goal at most 1500 kB: %s), gzipped %.0f kB (goal at most 600 kB: %s)\n",
    b / 1000, b <= 1500000 ? "met" : "MISSED", g / 1000, g <= 600000 ? "met" : "MISSED" }'
