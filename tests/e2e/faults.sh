#!/usr/bin/env bash
# The built program under faults it cannot prevent: its working directory removed between two
# torsors, no free file handle, the disk full while the rows are written, and the keyboard
# input ending at every kind of wait. Each case checks the message, the exit status and that the
# report keeps every byte written before the fault. (A directory in the report's place, a
# read-only directory, /dev/full at the close and a file size limit are the cases of
# report_failures.sh; signals in the terminal display those of terminal_signals.sh.)
set -uo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "$0")/lib/common.sh"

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
  [[ $status == "$expected_status" ]] ||
    fail "$name: $(status_words "$status"), expected $expected_status"
  grep -qFx -- "$expected_line" "$work/$name.err" ||
    fail "$name: no line '$expected_line' on standard error: $(head -c 400 "$work/$name.err")"
}

# run NAME KEYS [OPTION...]: runs the program in $work/NAME with KEYS on standard input.
run() {
  local name=$1 keys=$2
  shift 2
  mkdir -p "$work/$name"
  run_program "$name" 120 "$work/$name" "$binary" "$@" < <(printf '%s' "$keys") \
    >"$work/$name.out" 2>"$work/$name.err"
  echo "$status" >"$work/$name.status"
}

# same_bytes NAME FILE EXPECTED: FILE of case NAME holds exactly the bytes of EXPECTED.
same_bytes() {
  cmp -s "$2" "$3" || fail "$1: $(basename "$2") is not as expected ($(wc -c <"$2" 2>/dev/null) bytes)"
}

# Runs fed through a FIFO, so that the script can act while the program waits for a key.
# start_fed NAME: the program in $work/NAME, keys from the FIFO held open on descriptor 3,
# snapshots in $work/NAME.snaps; its pid in fed_pid.
start_fed() {
  mkdir -p "$work/$1"
  mkfifo "$work/$1.fifo"
  start_program "$work/$1" "$binary" --keys "$work/$1.fifo" --snapshots "$work/$1.snaps" \
    >"$work/$1.out" 2>"$work/$1.err"
  fed_pid=$pid
  exec 3>"$work/$1.fifo"
}

# wait_for_screen NAME TEXT: waits (up to 30 s) until a text snapshot of NAME shows TEXT.
wait_for_screen() {
  local tries=0
  until grep -qsF -- "$2" "$work/$1.snaps"/*.txt; do
    ((tries++ < 600)) || { fail "$1: '$2' never shown"; return; }
    sleep 0.05
  done
}

# finish_fed NAME: ends the keys and records the exit status of the run.
finish_fed() {
  exec 3>&-
  await_program "$1" "$fed_pid" 60
  echo "$status" >"$work/$1.status"
}

# --- The working directory removed after the first torsor, before the second report opens.
# The first report is moved out once complete (the directory must be empty to go).
start_fed removed
printf ' %sNO NO' "$form" >&3  # the first torsor with a report, closed; then another torsor
wait_for_screen removed "Xo = "
tries=0
until [[ $(wc -c 2>/dev/null <"$work/removed/KIMVEL0.TXT" || echo 0) -eq $(wc -c <"$golden") ]]; do
  ((tries++ < 600)) || break
  sleep 0.05
done
mv "$work/removed/KIMVEL0.TXT" "$work/removed.first"
rmdir "$work/removed"
printf '%sNO NN ' "$form" >&3
finish_fed removed
expect removed 3 "Runtime error 003 at KIMVEL1.TXT (création)."
same_bytes removed "$work/removed.first" "$golden"

# --- No free file handle: once the program asks about the report, its limit of descriptors is
# lowered to the ones it holds, so the report cannot be opened. (Lowering it at the start would
# also starve the dynamic loader and the sanitizers' runtime.)
# LeakSanitizer's check at the exit of a sanitizer build needs a descriptor of its own, which this
# limit leaves none for: it is off for this run alone.
asan_options=${ASAN_OPTIONS-}
export ASAN_OPTIONS=${asan_options:+$asan_options:}detect_leaks=0
start_fed no_handle
if [[ -n $asan_options ]]; then export ASAN_OPTIONS=$asan_options; else unset ASAN_OPTIONS; fi
printf ' %sN' "$form" >&3
wait_for_screen no_handle "Ecrire les résultats"
prlimit --pid "$fed_pid" --nofile=4:4
printf 'O NN ' >&3
finish_fed no_handle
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
