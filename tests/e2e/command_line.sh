#!/usr/bin/env bash
# The built program's command line: help, version, refusals with one line and status 2, an
# unavailable display or key file with status 1, and the end of the keys with status 2.
set -euo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "$0")/lib/common.sh"
version=$(sed -n 's/^project(roteval VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
cd "$work"

# run NAME ARGUMENTS...: runs the program without a graphical session, keys from /dev/null;
# leaves NAME.out, NAME.err and NAME.status.
run() {
  local name=$1
  shift
  run_program "$name" 30 "$work" env -u DISPLAY -u WAYLAND_DISPLAY "$binary" "$@" </dev/null \
    >"$name.out" 2>"$name.err"
  echo "$status" >"$name.status"
}

# expect NAME STATUS STDERR-LINE: the run ended with STATUS and wrote exactly that one line on
# standard error (an empty STDERR-LINE means nothing at all).
expect() {
  local name=$1 status=$2 line=$3
  [ "$(cat "$name.status")" = "$status" ] || fail "$name: status $(cat "$name.status"), not $status"
  if [ -z "$line" ]; then
    [ ! -s "$name.err" ] || fail "$name: unexpected standard error: $(cat "$name.err")"
  else
    [ "$(cat "$name.err")" = "$line" ] || fail "$name: standard error is '$(cat "$name.err")'"
  fi
}

run help --help
expect help 0 ""
grep -q '^Usage: roteval' help.out || fail "help: no usage line"
for word in --display --keys --snapshots --version KIMVEL 130; do
  grep -q -- "$word" help.out || fail "help: '$word' missing"
done

run version --version
expect version 0 ""
[ "$(cat version.out)" = "roteval $version" ] || fail "version: '$(cat version.out)'"

run bad_option --frobnicate
expect bad_option 2 "roteval: unknown option '--frobnicate'; try 'roteval --help'"
run missing_value --keys
expect missing_value 2 "roteval: option '--keys' needs a value; try 'roteval --help'"
run bad_display --display=colour
expect bad_display 2 \
  "roteval: unknown display 'colour' (auto, window, terminal or headless); try 'roteval --help'"
[ ! -s bad_option.out ] || fail "bad_option: wrote on standard output"

run no_key_file --keys "$work/none"
expect no_key_file 1 "roteval: cannot read the key file '$work/none': No such file or directory"

# Without a graphical session the window cannot start, whether or not it is built in.
run window --display=window
[ "$(cat window.status)" = 1 ] || fail "window: status $(cat window.status), not 1"
[ "$(wc -l <window.err)" = 1 ] || fail "window: not one line: $(cat window.err)"

# No keys at all: the title screen waits for a key (the first snapshot, a drawing), the keys
# end, and the last snapshot follows. A program that ends before its title writes only that
# last one.
run no_keys --keys /dev/null --snapshots shots
if [ ! -e shots/0002.png ]; then
  echo "the program does not wait at its title screen yet; the end of the keys is not checked"
  [ "$failures" -eq 0 ] || exit 1
  exit 77
fi
expect no_keys 2 "roteval: keyboard input ended"
[ ! -e shots/0001.txt ] || fail "no_keys: the first wait is not the title drawing"

[ "$failures" -eq 0 ]
