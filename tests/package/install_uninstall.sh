#!/usr/bin/env bash
# `make install` into a staging DESTDIR under two prefixes: the files that cmake/install.cmake
# lists, a stripped binary that runs, and `make uninstall` with the same PREFIX and DESTDIR
# leaving no file behind.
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
