#!/usr/bin/env bash
# The terminal display under tmux and the signal table (lib/signals.sh): each signal with the
# report's header written and during the drawing of the largest sweep; the terminal's settings
# (`stty -a`) the same before and after, the alternate screen left. Also: a hang-up (the pane's
# terminal closed) and TERM=dumb. Skipped (77) without tmux or without the terminal display.
set -uo pipefail
command -v tmux >/dev/null 2>&1 || { echo "skipped: no tmux"; exit 77; }
# shellcheck source=lib/common.sh
source "$(dirname "$0")/lib/common.sh"
# shellcheck source=lib/signals.sh
source "$(dirname "$0")/lib/signals.sh"

# The pane stays after its command ends, so that what it left can be read.
echo "set -g remain-on-exit on" >"$work/tmux.conf"
# Every server the script started, however it ends.
at_end 'for socket in "$work"/*.socket; do tmux -S "$socket" kill-server 2>/dev/null; done'

# pane SOCKET FORMAT: a tmux format of the one pane of the server at SOCKET.
pane() { tmux -S "$1" display-message -p -t 0 "$2"; }

# start SOCKET DIR [ENV...]: a fresh tmux server whose pane records `stty -a`, runs the program
# on the terminal display (its pid in DIR/pid, its standard error in DIR/err, its status in
# DIR/status), then records `stty -a` again. A non-interactive shell, so that stopping and
# continuing the program are nothing to it; it outlives a hang-up to write the status.
start() {
  local socket=$1 dir=$2
  shift 2
  tmux -S "$socket" -f "$work/tmux.conf" new-session -d -x 100 -y 40 \
    "trap : HUP; cd '$dir' && stty -a >stty.before; env $* sh -c 'echo \$\$ >pid; exec \"$binary\" --display=terminal 2>err'; echo \$? >status; stty -a >stty.after"
}

shows() { tmux -S "$1" capture-pane -p -t 0 | grep -q "$2"; }
ended() { test -s "$1/stty.after"; }

# Is the terminal display built into this binary? Started without keys it waits at the title
# screen; a binary without it stops at once with a message.
probe=$work/probe
mkdir -p "$probe"
start "$work/probe.socket" "$probe"
until_true 30 test -s "$probe/pid"
sleep 0.5
if ended "$probe"; then
  tmux -S "$work/probe.socket" kill-server 2>/dev/null
  echo "skipped: the terminal display cannot run here: $(cat "$probe/err")"
  exit 77
fi
tmux -S "$work/probe.socket" kill-server 2>/dev/null
await_program "the probe" "$(cat "$probe/pid")" 15 "$probe/status"
[[ $status == 129 ]] || fail "the probe: $ended once its terminal went away, expected 129"

make_reference_reports

# run_case SIGNAL MOMENT: the example torsor of the largest sweep (or the one without points for
# a crash signal before the sweep), SIGNAL at MOMENT; then every check.
run_case() {
  local signal=$1 moment=$2 dir=$work/$2-$1 socket=$work/$2-$1.socket pid alternate
  local reference=$moment form=$form_keys
  mkdir -p "$dir"
  if [[ $moment == before && $signal == "$crash_signal" ]]; then
    reference=before-crash form=$empty_form_keys
  fi
  start "$socket" "$dir"
  # Keys typed before the display has taken the terminal would be lost or echoed.
  until_true 100 shows "$socket" "[^[:space:]]" || fail "$signal $moment: the title screen never showed"
  pid=$(cat "$dir/pid")
  tmux -S "$socket" send-keys -t 0 -l "${form//$'\r'/$'\n'}"
  if [[ $reference == before ]]; then
    until_true 100 shows "$socket" "Ecrire les r" || fail "$signal $moment: no report question"
    until_true 100 waiting_in_poll "$pid"
    type_report_key() { tmux -S "$socket" send-keys -t 0 -l "$report_key"; }
    deliver_before "$pid" "$signal" type_report_key
  else
    until_true 100 shows "$socket" "Ecrire les r" || fail "$signal $moment: no report question"
    tmux -S "$socket" send-keys -t 0 -l "$report_key"
    if [[ $reference == after ]]; then
      until_true 300 drawing_waits "$pid" "$dir" || fail "$signal $moment: the drawing never waited"
    else
      sleep 0.5
      until_true 100 waiting_in_poll "$pid" || fail "$signal $moment: the drawing never waited"
    fi
    kill "-$signal" "$pid"
  fi
  await_program "$signal $moment" "$pid" 10 "$dir/status"
  until_true 50 ended "$dir"
  # tmux reads what the program wrote in its own time: the alternate screen may take a moment
  # to go, seconds when the machine is busy with the other tests.
  until_true 100 eval '[[ $(pane "$socket" "#{alternate_on}") == 0 ]]'
  alternate=$(pane "$socket" '#{alternate_on}')
  tmux -S "$socket" kill-server 2>/dev/null
  check_end terminal "$signal" "$reference" "$status" "$dir/err" "$dir"
  cmp -s "$dir/stty.before" "$dir/stty.after" ||
    fail "$signal $moment: the terminal's settings changed: $(diff "$dir/stty.before" "$dir/stty.after" | tr '\n' ' ')"
  [[ $alternate == 0 ]] || fail "$signal $moment: the terminal was left on the alternate screen"
}

# Both moments of a signal, one after the other; three signals at a time, each tmux server its
# own terminal.
signal_cases() {
  run_case "$1" before
  run_case "$1" after
}
run_cases 3 signal_cases "${signals[@]}"

# A hang-up: the pane's terminal goes away while the drawing waits. The program ends as a lost
# display (or on the SIGHUP that comes with it), with the report's rows.
hangup=$work/hangup
mkdir -p "$hangup"
start "$work/hangup.socket" "$hangup"
until_true 100 shows "$work/hangup.socket" "[^[:space:]]" || fail "hang-up: the title screen never showed"
hangup_pid=$(cat "$hangup/pid")
tmux -S "$work/hangup.socket" send-keys -t 0 -l "${form_keys//$'\r'/$'\n'}$report_key"
until_true 300 drawing_waits "$hangup_pid" "$hangup" || fail "hang-up: the drawing never waited"
tmux -S "$work/hangup.socket" kill-server
await_program "hang-up" "$hangup_pid" 10 "$hangup/status"
[[ $status == 129 ]] || fail "hang-up: $ended, expected 129"
grep -qxE "roteval: (display lost: terminal hung up|terminated by signal 1)" "$hangup/err" ||
  fail "hang-up: standard error holds '$(cat "$hangup/err")'"
cmp -s "$hangup/KIMVEL0.TXT" "$work/reference/after" || fail "hang-up: the report lost bytes"

# TERM=dumb cannot place the cursor: refused with one line before anything is shown.
dumb=$work/dumb
mkdir -p "$dumb"
start "$work/dumb.socket" "$dumb" TERM=dumb
until_true 30 test -s "$dumb/pid"
await_program "TERM=dumb" "$(cat "$dumb/pid")" 10 "$dumb/status"
until_true 50 ended "$dumb" || fail "TERM=dumb: the pane did not end"
tmux -S "$work/dumb.socket" kill-server 2>/dev/null
[[ $status == 1 ]] || fail "TERM=dumb: $ended, expected 1"
[[ $(cat "$dumb/err") == 'roteval: cannot use the terminal display: the terminal of type "dumb" cannot place the cursor' ]] ||
  fail "TERM=dumb: standard error holds '$(cat "$dumb/err")'"
cmp -s "$dumb/stty.before" "$dumb/stty.after" || fail "TERM=dumb: the terminal's settings changed"

[[ $failures -eq 0 ]] || exit 1
echo "terminal signals: all cases passed"
