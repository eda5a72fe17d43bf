#!/usr/bin/env bash
# The headless display and the signal table (lib/signals.sh): keys from a FIFO the test writes
# to, each signal with the report's header written and during the drawing of the largest sweep.
# Also: a FIFO named like the report, Ctrl+C and SIGTERM while a FIFO of keys has no writer.
set -uo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "$0")/lib/common.sh"
# shellcheck source=lib/signals.sh
source "$(dirname "$0")/lib/signals.sh"
ulimit -c 0  # SIGABRT would leave a core file

make_reference_reports

# start DIR: the program reading its keys from DIR/keys (a FIFO held open on descriptor 5 of
# the subshell that runs the case), its pid in $pid.
start() {
  mkfifo "$1/keys"
  start_program "$1" "$binary" --keys keys 2>"$1/err"
  exec 5>"$1/keys"
}

# finish: closes the keys and waits (10 s at most) for the program; its status in $status.
finish() {
  await_program "$case_name" "$pid" 10
  exec 5>&-
}

type_report_key() { printf '%s' "$report_key" >&5; }

# case_before SIGNAL and case_after SIGNAL: the two moments of a signal.
case_before() {
  local dir=$work/before-$1 case_name="before $1"
  mkdir -p "$dir"
  start "$dir"
  if [[ $1 == "$crash_signal" ]]; then
    printf '%s%s' "$empty_form_keys" "$report_key" >&5
    until_true 100 waiting_in_poll "$pid" && sleep 0.2 && until_true 100 waiting_in_poll "$pid" ||
      fail "$case_name: the drawing never waited"
    kill "-$1" "$pid"
    finish
    check_end headless "$1" before-crash "$status" "$dir/err" "$dir"
    return
  fi
  printf '%s' "$form_keys" >&5
  until_true 100 waiting_in_poll "$pid" || fail "$case_name: the report question never waited"
  sleep 0.2  # the form's keys are all taken: the question of the report waits
  until_true 100 waiting_in_poll "$pid"
  deliver_before "$pid" "$1" type_report_key
  finish
  check_end headless "$1" before "$status" "$dir/err" "$dir"
}

case_after() {
  local dir=$work/after-$1 case_name="after $1"
  mkdir -p "$dir"
  start "$dir"
  printf '%s%s' "$form_keys" "$report_key" >&5
  until_true 300 drawing_waits "$pid" "$dir" || fail "$case_name: the drawing never waited"
  kill "-$1" "$pid"
  finish
  check_end headless "$1" after "$status" "$dir/err" "$dir"
}

# Both moments of a signal, one after the other.
signal_cases() {
  case_before "$1"
  case_after "$1"
}
run_cases ${#signals[@]} signal_cases "${signals[@]}"

[[ $failures -eq 0 ]] || exit 1
echo "headless signals: all cases passed"
