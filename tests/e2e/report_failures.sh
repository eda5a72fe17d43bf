#!/usr/bin/env bash
# The built program asked for a report where the file cannot be created or written: the run
# ends with the run-time error line, its number as exit status, and the file keeps what it got.
set -euo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "$0")/lib/common.sh"
at_end 'chmod -R u+rwx "$work" 2>/dev/null || true'
chmod 755 "$work"  # another user may have to read the keys

# A key for the title; O = (0, 0, -50), Zs = 40, Zmo = 30, N = 2, step 10; no change, a report;
# a key after the drawing (the table is closed then); no zoom change, no other torsor, a key.
keys=$work/keys
printf ' 0\r0\r-50\r40\r30\r2\r10\rNO NN ' >"$keys"
chmod 644 "$keys"

# run_case NAME STATUS LINE [COMMAND PREFIX...]: runs the program in $work/NAME and checks it:
# the line on standard error and on the last screen of the run, a text screen.
run_case() {
  local name=$1 expected_status=$2 expected_line=$3
  shift 3
  local dir=$work/$name shots=$work/$name.shots
  mkdir -m 777 "$shots"  # the program may run as another user
  run_program "$name" 60 "$dir" "$@" "$binary" --keys "$keys" --snapshots "$shots" \
    >"$work/$name.out" 2>"$work/$name.err"
  [[ $status == "$expected_status" ]] || fail "$name: $ended, expected $expected_status"
  grep -qFx -- "$expected_line" "$work/$name.err" ||
    fail "$name: no line '$expected_line' on standard error: $(cat "$work/$name.err")"
  local last
  last=$(find "$shots" -type f | sort | tail -n 1)
  if [[ $name == size_limit ]]; then
    # No snapshot fits in 512 bytes, and none is left cut: a snapshot is whole or not there.
    [[ -z $last ]] || fail "$name: a snapshot was written past the file-size limit: $last"
    return
  fi
  grep -qF -- "$expected_line" "${last%.*}.txt" 2>/dev/null ||
    fail "$name: the last screen does not show '$expected_line'"
}

# The report's name is taken by a directory.
mkdir -p "$work/name_is_directory/KIMVEL0.TXT"
run_case name_is_directory 5 "Runtime error 005 at KIMVEL0.TXT (création)."
[[ -d $work/name_is_directory/KIMVEL0.TXT ]] || fail "name_is_directory: the directory is gone"

# A directory the user may not write in. Root writes anywhere, so root runs the program as
# nobody; the case is skipped only when no way to change user works.
mkdir -p "$work/read_only"
chmod 555 "$work/read_only"
as_user=()
if [[ $(id -u) -eq 0 ]]; then
  if setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  elif runuser -u nobody -- true 2>/dev/null; then
    as_user=(runuser -u nobody --)
  else
    as_user=(none)
  fi
  if [[ ${as_user[0]} != none ]] && ! "${as_user[@]}" test -x "$binary"; then
    as_user=(none)
  fi
fi
if [[ ${as_user[0]:-} == none ]]; then
  echo "skipped read_only: cannot run the program as another user"
else
  run_case read_only 5 "Runtime error 005 at KIMVEL0.TXT (création)." "${as_user[@]}"
  [[ -z $(ls -A "$work/read_only") ]] || fail "read_only: a file was created"
fi

# A full disk: every write fails, found when the table is closed after the drawing.
mkdir -p "$work/disk_full"
ln -s /dev/full "$work/disk_full/KIMVEL0.TXT"
run_case disk_full 101 "Runtime error 101 at KIMVEL0.TXT (écriture)."
[[ -L $work/disk_full/KIMVEL0.TXT ]] || fail "disk_full: the file is gone"

# A file size limit of 512 bytes lets part of the report through: the file keeps exactly that
# part. The limit's signal is ignored from the start here (the program leaves aside the one the
# limit sends it anyway, see endings.sh), so that the write itself reports the failure.
mkdir -p "$work/size_limit"
run_case size_limit 101 "Runtime error 101 at KIMVEL0.TXT (écriture)." \
  bash -c 'trap "" XFSZ; exec prlimit --fsize=512 "$@"' size_limit
if ! cmp -s <(head -c 512 "$golden") "$work/size_limit/KIMVEL0.TXT"; then
  fail "size_limit: the file does not hold the first 512 bytes of the report"
fi

[[ $failures -eq 0 ]] || exit 1
echo "report failures: all cases passed"
