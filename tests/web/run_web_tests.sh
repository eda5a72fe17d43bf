#!/usr/bin/env bash
# The web page in each browser engine, against the native program (page_test.js), and for every
# student (accessibility_test.js): Debian's chromium and firefox-esr, and WebKit (WebKitGTK's
# MiniBrowser, under Xvfb):
#   run_web_tests.sh NATIVE_BINARY WEB_BUILD_DIR
# ENGINES="chromium firefox" runs only those. An engine that is not installed is skipped with its
# reason; exit 77 (skipped) when the web build or npm is missing, or no engine is there.
set -euo pipefail

native=$(realpath "$1")
web=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)

skip() { echo "web page tests skipped: $1"; exit 77; }
[ -f "$web/roteval.js" ] || skip "no web build in $web (make web needs emscripten)"
command -v npm >/dev/null 2>&1 || skip "no npm"

"$here/install_tools.sh"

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

# In each engine, the page, and the same page with emscripten's assertions (checked/), which stops
# at a key wait that the program cannot suspend at properly (a function left out of its list of
# key waits). Every engine and page runs side by side, each with a work directory of its own; their
# outputs are shown one after the other. WebKit's MiniBrowser needs an X display: it runs under
# xvfb-run.
# test_page ENGINE PAGE RUNNER...: the page's three scripts in ENGINE, their failures counted in
# its status.
test_page() {
  local engine=$1 page=$2 failed=0
  local dir="$work/$engine/$(basename "$page")"
  shift 2
  mkdir -p "$dir"
  echo "== $engine: $page"
  "$@" node "$here/page_test.js" "$engine" "$page/index.html" "$work" "$dir" \
    "$source_dir/tests/golden/KIMVEL0.TXT" "$native" || failed=$((failed + 1))
  "$@" node "$here/accessibility_test.js" "$engine" "$page/index.html" "$dir" \
    "$source_dir/tests/golden/KIMVEL0.TXT" || failed=$((failed + 1))
  "$@" node "$here/workbook_test.js" "$engine" "$page/index.html" "$dir" "$native" ||
    failed=$((failed + 1))
  return "$failed"
}

runs=()
for engine in ${ENGINES:-chromium firefox webkit}; do
  runner=()
  [ "$engine" = webkit ] && [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1 &&
    runner=(xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset")
  missing=$("${runner[@]}" node -e "console.log(require('$here/browser').missingEngine('$engine'))")
  if [ -n "$missing" ]; then
    echo "== $engine: skipped, $missing"
    continue
  fi
  for page in "$web" "$web/checked"; do
    [ -f "$page/roteval.js" ] || continue
    log="$work/$engine-$(basename "$page").log"
    test_page "$engine" "$page" "${runner[@]}" >"$log" 2>&1 &
    runs+=("$!:$log")
  done
done
[ "${#runs[@]}" -gt 0 ] || skip "no browser engine"
failed=0
for run in "${runs[@]}"; do
  wait "${run%%:*}" || failed=1
  cat "${run#*:}"
done
[ "$failed" -eq 0 ]
