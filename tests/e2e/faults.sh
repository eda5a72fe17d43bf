#!/usr/bin/env bash
# The built program under faults it cannot prevent: its working directory removed between two
# torsors, no free file handle, the disk full while the rows are written, and the keyboard
# input ending at every kind of wait. Each case checks the message, the exit status and that the
# report keeps every byte written before the fault. (A directory in the report's place, a
# read-only directory, /dev/full at the close and a file size limit are the cases of
# report_failures.sh; signals in the terminal display those of terminal_signals.sh.)
set -uo pipefail
binary=$(realpath "$1")
source_dir=$(realpath "$2")
golden=$source_dir/tests/golden/KIMVEL0.TXT

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The example torsor of the golden report: O (0, 0, -50), Zs 40, Zmo 30, N 2, step 10.
form=$'0 0 -50 40 30 2 10\r'
# The same torsor with 1000 points on each side: 2001 rows, more than the 64 KiB buffer.
long_form=$'0 0 -50 40 30 1000 1\r'
golden_without_border=$work/golden_without_border
head -n 13 "$golden" >"$golden_without_border"

# expect NAME STATUS LINE: the status of the last run of NAME and a line of its standard error.
expect() {
  local name=$1 expected_status=$2 expected_line=$3 status
  status=$(cat "$work/$name.status")
  [[ $status -eq $expected_status ]] || fail "$name: exit status $status, expected $expected_status"
  grep -qFx -- "$expected_line" "$work/$name.err" ||
    fail "$name: no line '$expected_line' on standard error: $(head -c 400 "$work/$name.err")"
}

# run NAME KEYS [OPTION...]: runs the program in $work/NAME with KEYS on standard input.
run() {
  local name=$1 keys=$2 status=0
  shift 2
  mkdir -p "$work/$name"
  (cd "$work/$name" && printf '%s' "$keys" | timeout 120 "$binary" "$@") \
    >"$work/$name.out" 2>"$work/$name.err" || status=$?
  echo "$status" >"$work/$name.status"
}

# same_bytes NAME FILE EXPECTED: FILE of case NAME holds exactly the bytes of EXPECTED.
same_bytes() {
  cmp -s "$2" "$3" || fail "$1: $(basename "$2") is not as expected ($(wc -c <"$2" 2>/dev/null) bytes)"
}

# --- The working directory removed after the first torsor, before the second report opens.
# The keys come through a FIFO so that the script acts between the two torsors.
directory_removed() {
  local dir=$work/removed fifo=$work/removed.keys status=0
  mkdir -p "$dir"
  mkfifo "$fifo"
  (cd "$dir" && exec timeout 120 "$binary" --keys "$fifo") >"$work/removed.out" \
    2>"$work/removed.err" &
  local pid=$!
  exec 3>"$fifo"
  # Title key, the first torsor with a report, the key that closes it, then another torsor.
  printf ' %sNO NO' "$form" >&3
  local tries=0
  until [[ $(wc -c 2>/dev/null <"$dir/KIMVEL0.TXT" || echo 0) -eq $(wc -c <"$golden") ]]; do
    ((tries++ < 600)) || break
    sleep 0.05
  done
  mv "$dir/KIMVEL0.TXT" "$work/removed.first"
  rmdir "$dir"
  printf '%sNO NN ' "$form" >&3
  exec 3>&-
  wait "$pid" || status=$?
  echo "$status" >"$work/removed.status"
  expect removed 3 "Runtime error 003 at KIMVEL1.TXT (création)."
  same_bytes removed "$work/removed.first" "$golden"
}
directory_removed

# --- No free file handle: four descriptors allowed, taken by standard input, output, error and
# the key file (the dynamic loader needs the fourth before the keys are opened).
mkdir -p "$work/no_handle"
printf ' %sNO NN ' "$form" >"$work/no_handle.keys"
status=0
(cd "$work/no_handle" && exec prlimit --nofile=4 "$binary" --keys ../no_handle.keys) \
  >"$work/no_handle.out" 2>"$work/no_handle.err" || status=$?
echo "$status" >"$work/no_handle.status"
expect no_handle 4 "Runtime error 004 at KIMVEL0.TXT (création)."
[[ -z $(ls -A "$work/no_handle") ]] || fail "no_handle: a file was created"

# --- The disk full while the rows are written: the first 64 KiB block already fails.
mkdir -p "$work/full_rows"
ln -s /dev/full "$work/full_rows/KIMVEL0.TXT"
run full_rows " ${long_form}NO NN "
expect full_rows 101 "Runtime error 101 at KIMVEL0.TXT (écriture)."
[[ -L $work/full_rows/KIMVEL0.TXT ]] || fail "full_rows: the link is gone"

# --- The keyboard input ends at each kind of wait: status 2, and a report keeps what it holds.
# last_screen NAME: the text of the screen the run of NAME ended on, or "graphics".
last_screen() {
  local last
  last=$(ls "$work/$1.snaps" | sort | tail -n 1)
  if [[ $last == *.txt ]]; then cat "$work/$1.snaps/$last"; else echo graphics; fi
}

# NAME|KEYS|what the last screen shows (a text of a text screen, or "graphics").
ended_line="roteval: keyboard input ended"
while IFS='|' read -r name keys shown; do
  run "ended_$name" "$(printf '%b' "$keys")" --snapshots "$work/ended_$name.snaps"
  expect "ended_$name" 2 "$ended_line"
  if [[ $shown == graphics ]]; then
    [[ $(last_screen "ended_$name") == graphics ]] || fail "ended_$name: not in graphics mode"
  else
    last_screen "ended_$name" | grep -qF -- "$shown" || fail "ended_$name: no '$shown' on screen"
  fi
done <<EOF_CASES
title_screen||graphics
form_line|  0\\r0\\r-5|Yo = 0
modify_question| ${form//$'\r'/\\r}|Modifier les données
report_question| ${form//$'\r'/\\r}N|Ecrire les résultats
viewing_key| ${form//$'\r'/\\r}NO|graphics
zoom_question| ${form//$'\r'/\\r}NO |graphics
zoom_dialog| ${form//$'\r'/\\r}NN O++|FACTEUR DE LOUPE          1.20
another_torsor_question| ${form//$'\r'/\\r}NN N|graphics
farewell_key| ${form//$'\r'/\\r}NN NN|graphics
zero_torsor_key| 0 0 0 0 0\\r|TORSEUR NUL !!! ==> FIN DE ROTEVAL
EOF_CASES
[[ -z $(ls -A "$work/ended_report_question") ]] || fail "ended_report_question: a file was created"
# Ended while the drawing is viewed: the rows are in, the bottom border is not.
same_bytes ended_viewing_key "$work/ended_viewing_key/KIMVEL0.TXT" "$golden_without_border"
same_bytes ended_zoom_question "$work/ended_zoom_question/KIMVEL0.TXT" "$golden"

[[ $failures -eq 0 ]] || exit 1
echo "faults: all cases passed"
