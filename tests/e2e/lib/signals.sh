# The signal table that the three displays share, sourced after common.sh. Each terminating
# signal is delivered twice: with the report open before the sweep (the header written), and
# while the drawing of the largest sweep waits for its key (every row produced, the table open).

# Every signal whose default action ends the process that a user or the system may send, and
# one of a crash.
signals=(HUP INT QUIT USR1 USR2 PIPE ALRM TERM XCPU XFSZ VTALRM PROF ABRT)

# The largest sweep (65,535 points) of the example torsor, with a report: the form on its first
# line, no change, then the report's "O".
form_keys=$' 0 0 -50 40 30 32767 1\rN'
report_key=O
# A crash signal does not wait for the sweep's first point: the report that holds its header
# only is the one of a sweep without points (-1 of them), whose drawing waits for its key.
crash_signal=ABRT
empty_form_keys=$' 0 0 -50 40 30 -1 1\rN'

# expected_status SIGNAL and expected_line SIGNAL: how the run ends on SIGNAL. SIGINT keeps the
# 130 of Ctrl+C; SIGABRT takes its default course after its line (the shell's 128 + 6).
expected_status() {
  if [[ $1 == INT ]]; then echo 130; else echo $((128 + $(kill -l "$1"))); fi
}
expected_line() {
  if [[ $1 == INT ]]; then echo "roteval: run interrupted"; else
    echo "roteval: terminated by signal $(kill -l "$1")"
  fi
}

# The full report of the largest sweep, and what it holds at the two moments: its header (the
# first 8 lines), and everything but its bottom border.
make_reference_reports() {
  mkdir -p "$work/reference/empty"
  run_program "the reference run of the largest sweep" 300 "$work/reference" "$binary" --keys - \
    < <(printf '%s%s NN ' "$form_keys" "$report_key") >/dev/null 2>&1
  [[ $status == 0 ]] || fail "the reference run of the largest sweep: $ended"
  head -n 8 "$work/reference/KIMVEL0.TXT" >"$work/reference/before"
  head -n -1 "$work/reference/KIMVEL0.TXT" >"$work/reference/after"
  run_program "the reference run without points" 60 "$work/reference/empty" "$binary" --keys - \
    < <(printf '%s%s NN ' "$empty_form_keys" "$report_key") >/dev/null 2>&1
  [[ $status == 0 ]] || fail "the reference run without points: $ended"
  head -n -1 "$work/reference/empty/KIMVEL0.TXT" >"$work/reference/before-crash"
}

# The program's thread waits in poll() (for a key).
waiting_in_poll() { grep -q poll "/proc/$1/wchan" 2>/dev/null; }

# The last rows are written when the drawing's key wait begins: the whole blocks of 1 MiB have
# reached the file by then, and the program waits in poll().
drawing_waits() {
  local size
  size=$(stat -c %s "$2/KIMVEL0.TXT" 2>/dev/null || echo 0)
  ((size >= 4 * 1048576)) && waiting_in_poll "$1"
}

# deliver_before PID SIGNAL TYPE_REPORT_KEY: the program waits at the report question; it is
# stopped, the "O" is typed and SIGNAL sent, then it goes on: it takes the key that was there
# first, creates the report, writes its header and meets the signal at the sweep's first point.
deliver_before() {
  local pid=$1 signal=$2
  kill -STOP "$pid"
  "$3"
  kill "-$signal" "$pid"
  kill -CONT "$pid"
}

# check_end WHAT SIGNAL MOMENT STATUS ERRFILE DIR: the status, the one line, and the report an
# exact copy of what was produced by then (MOMENT: before, before-crash or after).
check_end() {
  local what=$1 signal=$2 moment=$3 status=$4 errors=$5 dir=$6 line
  line=$(expected_line "$signal")
  [[ $status == "$(expected_status "$signal")" ]] ||
    fail "$what $signal $moment: exit status $status, expected $(expected_status "$signal")"
  [[ $(cat "$errors" 2>/dev/null) == "$line" ]] ||
    fail "$what $signal $moment: standard error holds '$(head -c 300 "$errors" 2>/dev/null)'"
  cmp -s "$dir/KIMVEL0.TXT" "$work/reference/$moment" ||
    fail "$what $signal $moment: the report holds $(stat -c %s "$dir/KIMVEL0.TXT" 2>/dev/null ||
      echo no) bytes, not the $(stat -c %s "$work/reference/$moment") produced by then"
}

# run_cases LIMIT FUNCTION NAME...: FUNCTION NAME for each NAME, each in a subshell of its own
# (at most LIMIT at a time) whose output goes to $work/case-NAME.log; then the logs of the cases
# that failed are shown and their failures counted. A case stops what it started (at_end, its
# programs) when it ends. (An EXIT trap in the subshell would make bash start the programs of
# the case with SIGINT ignored, and the program keeps a SIGINT it finds ignored.)
run_cases() {
  local limit=$1 function=$2 name case_pid count status
  local -a running=()
  shift 2
  for name in "$@"; do
    (
      ending=() started=() failures=0
      exec {messages}>&2
      "$function" "$name"
      end_of_part "$failures"
      echo $((failures > 0)) >"$work/case-$name.status"
    ) >"$work/case-$name.log" 2>&1 &
    running+=($!)
    while ((${#running[@]} >= limit)); do
      wait -n "${running[@]}"
      for case_pid in "${!running[@]}"; do
        gone "${running[case_pid]}" && unset "running[case_pid]"
      done
    done
  done
  wait "${running[@]}"
  for name in "$@"; do
    count=$(grep -c FAIL "$work/case-$name.log")
    status=$(cat "$work/case-$name.status" 2>/dev/null || echo none)
    if ((count > 0)) || [[ $status != 0 ]]; then
      cat "$work/case-$name.log" >&2
      ((count > 0)) || fail "case $name ended with status $status"
      failures=$((failures + count))
    fi
  done
}
