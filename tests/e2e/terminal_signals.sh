#!/usr/bin/env bash
# SIGTERM and SIGHUP while the terminal display shows a drawing, under tmux: the program ends
# with 128 + the signal's number, the terminal is left as it was found (no alternate screen),
# and the open report keeps its header and rows. Skipped (77) without tmux or without the
# terminal display in the binary.
set -uo pipefail
binary=$(realpath "$1")
source_dir=$(realpath "$2")
golden=$source_dir/tests/golden/KIMVEL0.TXT

command -v tmux >/dev/null 2>&1 || { echo "skipped: no tmux"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The pane stays after the program ends, from the start, so that its exit status can be read.
echo "set -g remain-on-exit on" >"$work/tmux.conf"

# The report of the example torsor as it stands while its drawing is viewed: no bottom border.
head -n 13 "$golden" >"$work/golden_without_border"

# pane SOCKET FORMAT: a tmux format of the one pane of the server at SOCKET.
pane() { tmux -S "$1" display-message -p -t 0 "$2"; }

# start SOCKET DIR: the program on the terminal display in a fresh tmux server, its pid in
# DIR/pid.
start() {
  tmux -S "$1" -f "$work/tmux.conf" new-session -d -x 100 -y 40 \
    "cd '$2' && echo \$\$ >pid && exec '$binary' --display=terminal 2>err"
}

# wait_dead SOCKET [TENTHS]: waits up to TENTHS tenths of a second (default 100) for the
# program to end; true when it did.
wait_dead() {
  local tries=0
  while ((tries++ < ${2:-100})); do
    [[ $(pane "$1" '#{pane_dead}') == 1 ]] && return 0
    sleep 0.1
  done
  return 1
}

# Is the terminal display built into this binary? Started without keys, it waits at the title
# screen; a binary without it stops at once with a message.
probe=$work/probe
mkdir -p "$probe"
start "$work/probe.socket" "$probe"
dead=0
wait_dead "$work/probe.socket" 30 && dead=1
tmux -S "$work/probe.socket" kill-server 2>/dev/null
if [[ $dead == 1 ]]; then
  echo "skipped: the terminal display cannot run here: $(cat "$probe/err")"
  exit 77
fi

# signal_case SIGNAL: the example torsor with a report, drawn; then SIGNAL.
signal_case() {
  local signal=$1 dir=$work/$1 socket=$work/$1.socket expected
  expected=$((128 + $(kill -l "$signal")))
  mkdir -p "$dir"
  start "$socket" "$dir"
  sleep 0.5
  tmux -S "$socket" send-keys -t 0 -l " 0 0 -50 40 30 2 10"
  tmux -S "$socket" send-keys -t 0 Enter
  tmux -S "$socket" send-keys -t 0 -l "NO"
  sleep 2  # the drawing is made and shown; the report holds its rows, not yet its border
  kill "-$signal" "$(cat "$dir/pid")"
  if ! wait_dead "$socket"; then
    fail "$signal: the program did not end"
    tmux -S "$socket" kill-server 2>/dev/null
    return
  fi
  local status alternate
  status=$(pane "$socket" '#{pane_dead_status}')
  alternate=$(pane "$socket" '#{alternate_on}')
  tmux -S "$socket" kill-server 2>/dev/null
  [[ $status == "$expected" ]] || fail "$signal: exit status $status, expected $expected"
  [[ $alternate == 0 ]] || fail "$signal: the terminal was left on the alternate screen"
  cmp -s "$dir/KIMVEL0.TXT" "$work/golden_without_border" ||
    fail "$signal: the report does not hold its header and rows"
}

signal_case TERM
signal_case HUP

[[ $failures -eq 0 ]] || exit 1
echo "terminal signals: all cases passed"
