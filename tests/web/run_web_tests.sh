#!/usr/bin/env bash
# The web page in Debian's headless chromium, against the native program:
#   run_web_tests.sh NATIVE_BINARY WEB_BUILD_DIR
# Exit 77 (skipped) when the web build, chromium or npm is missing.
set -euo pipefail

native=$(realpath "$1")
web=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)

skip() { echo "web page tests skipped: $1"; exit 77; }
[ -f "$web/roteval.js" ] || skip "no web build in $web (make web needs emscripten)"
command -v chromium >/dev/null 2>&1 || skip "no chromium"
command -v npm >/dev/null 2>&1 || skip "no npm"

# The pinned DevTools client, installed once from package-lock.json.
if [ ! -f "$here/node_modules/.package-lock.json" ] ||
   [ "$here/package-lock.json" -nt "$here/node_modules/.package-lock.json" ]; then
  (cd "$here" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The native program's last snapshot after a few keys: the screens the page must show.
reference() {
  local name=$1 keys=$2
  mkdir -p "$work/native-$name"
  (cd "$work/native-$name" && printf "$keys" | "$native" --keys - --snapshots shots >/dev/null 2>&1 || true)
  cp "$work/native-$name/shots/$(ls "$work/native-$name/shots" | grep png | tail -1)" "$work/$name.png"
}
reference title ''
reference form 't0\r0\r-50\r40\r30\r2\r10\r'
reference drawing 't0\r0\r-50\r40\r30\r2\r10\rNO'

# The page, and beside it the same page with emscripten's assertions (checked/), which stops at
# a key wait that the program cannot suspend at properly (a function left out of its list of key
# waits). Each has a work directory of its own; their outputs are shown one after the other.
names=()
declare -A pages=() runs=()
for name in page checked; do
  page=$web
  [ "$name" = page ] || page=$web/$name
  [ -f "$page/roteval.js" ] || continue
  names+=("$name")
  pages[$name]=$page
  mkdir -p "$work/$name"
  {
    node "$here/page_test.js" "$page/index.html" "$work" "$work/$name" \
      "$source_dir/tests/golden/KIMVEL0.TXT" "$native" &&
      node "$here/accessibility_test.js" "$page/index.html" "$work/$name" \
        "$source_dir/tests/golden/KIMVEL0.TXT"
  } >"$work/$name.log" 2>&1 &
  runs[$name]=$!
done
failed=0
for name in "${names[@]}"; do
  status=0
  wait "${runs[$name]}" || status=$?
  echo "== ${pages[$name]}"
  cat "$work/$name.log"
  [ "$status" -eq 0 ] || failed=1
done
exit "$failed"
