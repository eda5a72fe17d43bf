#!/usr/bin/env bash
# --in-documents, which the desktop entry passes: the report goes into the ROTEVAL folder of the
# user's documents folder (from user-dirs.dirs, else ~/Documents), made when missing, whatever
# the current directory; a folder that cannot be made ends the run with one line and status 1.
# Arguments: the binary, the source directory.
set -uo pipefail
source "$(dirname "$0")/lib/common.sh"

printf ' 0\r0\r-50\r40\r30\r2\r10\rno nn ' > "$work/keys"
mkdir -p "$work/elsewhere" "$work/home" "$work/config"

# run HOME XDG_CONFIG_HOME: the run from $work/elsewhere, its status in $status.
run() {
  run_program "the run with HOME=$1" 60 "$work/elsewhere" \
    env HOME="$1" XDG_CONFIG_HOME="$2" XDG_DOCUMENTS_DIR= "$binary" --keys "$work/keys" \
    --in-documents >/dev/null 2>"$work/stderr.txt"
}

run "$work/home" "$work/config"
[ "$status" = 0 ] || fail "no user-dirs.dirs: $ended ($(cat "$work/stderr.txt"))"
cmp -s "$work/home/Documents/ROTEVAL/KIMVEL0.TXT" "$golden" ||
  fail "no user-dirs.dirs: the report is not ~/Documents/ROTEVAL/KIMVEL0.TXT"
[ -e "$work/elsewhere/KIMVEL0.TXT" ] && fail "the report was also written in the current directory"

printf 'XDG_DOCUMENTS_DIR="$HOME/Mes documents"\n' > "$work/config/user-dirs.dirs"
run "$work/home" "$work/config"
cmp -s "$work/home/Mes documents/ROTEVAL/KIMVEL0.TXT" "$golden" ||
  fail "user-dirs.dirs: the report is not in ~/Mes documents/ROTEVAL ($(cat "$work/stderr.txt"))"

mkdir -p "$work/home2"
: > "$work/home2/Documents"  # a file where the folder should be
run "$work/home2" "$work/nowhere"
[ "$status" = 1 ] || fail "a folder that cannot be made: $ended, expected 1"
grep -qx "roteval: cannot use the reports folder '$work/home2/Documents/ROTEVAL': .*" \
  "$work/stderr.txt" || fail "a folder that cannot be made: message $(cat "$work/stderr.txt")"

grep -q '^Exec=roteval --display=window --in-documents$' "$source_dir/data/roteval.desktop" ||
  fail "the desktop entry does not pass --in-documents"

[ "$failures" = 0 ] && echo "reports in the documents folder: all checks passed"
[ "$failures" = 0 ]
