#!/usr/bin/env bash
# `make install` into a staging DESTDIR under two prefixes: the files that cmake/install.cmake
# lists, a stripped binary that runs and finds its spreadsheet module, and `make uninstall` with
# the same PREFIX and DESTDIR leaving no file behind.
set -euo pipefail
source_dir=$(realpath "${1:-$(dirname "$0")/../..}")
# shellcheck source=../lib/scratch.sh
source "$source_dir/tests/lib/scratch.sh"

make_in_tree() {
  make -C "$source_dir" --no-print-directory BUILD="${BUILD:-build}" JOBS="${JOBS:-2}" "$@"
}

for prefix in /usr /opt/roteval; do
  stage=$work/stage${prefix//\//-}
  expected="$prefix/bin/roteval
$prefix/lib/roteval/roteval-spreadsheet.so
$prefix/lib/roteval/roteval-terminal.so
$prefix/lib/roteval/roteval-window.so
$prefix/share/applications/roteval.desktop
$prefix/share/doc/roteval/LICENSE
$prefix/share/doc/roteval/NOTICE
$prefix/share/doc/roteval/OFL-1.1.txt
$prefix/share/doc/roteval/README.md
$prefix/share/icons/hicolor/scalable/apps/roteval.svg
$prefix/share/man/man1/roteval.1
$prefix/share/metainfo/roteval.metainfo.xml"
  make_in_tree install PREFIX="$prefix" DESTDIR="$stage" >"$work/install.log" 2>&1 ||
    { tail -n 20 "$work/install.log" >&2; fail "make install PREFIX=$prefix failed"; continue; }
  installed=$(cd "$stage" && find . ! -type d | sed 's|^\.||' | sort)
  [ "$installed" = "$expected" ] ||
    fail "PREFIX=$prefix: installed files differ: $(diff <(echo "$expected") <(echo "$installed") | grep '^[<>]' | xargs)"
  binary=$stage$prefix/bin/roteval
  if [ -f "$binary" ]; then
    if readelf -S "$binary" | grep -qE '\.symtab|\.debug_'; then
      fail "PREFIX=$prefix: the installed binary is not stripped"
    fi
    "$binary" --version >/dev/null || fail "PREFIX=$prefix: the installed binary does not run"
    # The spreadsheet is written by its module, found in the prefix's lib/roteval.
    printf ' 0\r0\r-50\r40\r30\r2\r10\rNN NN ' |
      (cd "$work" && "$binary" --keys - --export lesson) >/dev/null 2>"$work/run.err" ||
      fail "PREFIX=$prefix: the installed binary's export failed: $(cat "$work/run.err")"
    [ ! -s "$work/run.err" ] || fail "PREFIX=$prefix: the installed binary said: $(cat "$work/run.err")"
    [ -s "$work/lesson/KIMVEL0.xlsx" ] || fail "PREFIX=$prefix: the installed binary wrote no spreadsheet"
    rm -rf "$work/lesson"
  fi
  make_in_tree uninstall PREFIX="$prefix" DESTDIR="$stage" >"$work/uninstall.log" 2>&1 ||
    { tail -n 20 "$work/uninstall.log" >&2; fail "make uninstall PREFIX=$prefix failed"; continue; }
  left=$(cd "$stage" && find . ! -type d | head -n 5)
  [ -z "$left" ] || fail "PREFIX=$prefix: make uninstall left $left"
done

if [ "$failures" -ne 0 ]; then
  echo "install_uninstall: $failures failure(s)" >&2
  exit 1
fi
echo "install_uninstall: make install and make uninstall agree under /usr and /opt/roteval"
