#!/usr/bin/env bash
# A path holding an escape sequence or a newline, given with --export or --snapshots or as the
# documents folder of --in-documents, is written out in the program's message (\e, \n), which
# stays one line and sends no control character to the terminal. Arguments: the binary, the
# source directory.
set -uo pipefail
source "$(dirname "$0")/lib/common.sh"

printf ' 0\r20\r-50\r40\r30\r2\r7\rNN NN ' >"$work/keys"
echo "a file, not a folder" >"$work/taken"
esc=$'\e'
odd="$work/taken/a${esc}[31m"$'\n'"b${esc}[2J"
shown='taken/a\\e\[31m\\nb\\e\[2J'

# case | option | the status | the line expected (a regular expression). The odd path is the
# option's argument, or for --in-documents the HOME whose documents folder it names. A file that
# cannot be written leaves the run going; a reports folder that cannot be used ends it.
cases=(
  "export|--export|0|^roteval: export: cannot create .*/$shown: Not a directory$"
  "snapshots|--snapshots|0|^roteval: snapshot not written \(cannot create .*/$shown: Not a directory\); the run goes on$"
  "documents|--in-documents|1|^roteval: cannot use the reports folder '.*/$shown/Documents/ROTEVAL': Not a directory$"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name option expected_status expected <<<"$entry"
  home=$work arguments=("$option" "$odd")
  [ "$option" = --in-documents ] && home=$odd arguments=("$option")
  run_program "$name" 30 "$work" env HOME="$home" XDG_CONFIG_HOME="$work/config" XDG_DOCUMENTS_DIR= \
    "$binary" --keys keys "${arguments[@]}" >/dev/null 2>"$work/err"
  [ "$status" = "$expected_status" ] || fail "$name: $ended, expected $expected_status"
  lines=$(sort -u "$work/err" | wc -l)
  [ "$lines" = 1 ] || fail "$name: $lines different lines on standard error: $(cat -A "$work/err")"
  grep -qE "$expected" "$work/err" || fail "$name: '$(cat -A "$work/err")' does not match '$expected'"
  ! grep -q "$esc" "$work/err" || fail "$name: an escape character reached standard error"
done

[ "$failures" = 0 ] && echo "path messages: control characters written out, one line each"
[ "$failures" = 0 ]
