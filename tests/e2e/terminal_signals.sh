#!/usr/bin/env bash
# SIGTERM and SIGHUP while the terminal display shows a drawing, under tmux: the program ends
# with 128 + the signal's number, the terminal is left as it was found (no alternate screen),
# and the open report keeps its header and rows. Skipped (77) without tmux or without the
# terminal display in the binary.
set -uo pipefail
command -v tmux >/dev/null 2>&1 || { echo "skipped: no tmux"; exit 77; }
# shellcheck source=lib/common.sh
source "$(dirname "$0")/lib/common.sh"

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

# end_status SOCKET PID TENTHS: waits up to TENTHS tenths of a second for the program PID to
# end and prints its exit status, or "signal N" when a signal killed it; false when it is
# still running. tmux may reap the program seconds after its pane closed; until it does, the
# zombie's /proc stat holds the status in waitpid's form (its field 52).
end_status() {
  local tries=0 stat fields code
  while ((tries++ < $3)); do
    code=$(pane "$1" '#{pane_dead_status}')
    [[ -n $code ]] && { echo "$code"; return 0; }
    code=$(pane "$1" '#{pane_dead_signal}')
    [[ -n $code ]] && { echo "signal $code"; return 0; }
    if stat=$(cat "/proc/$2/stat" 2>/dev/null); then
      read -ra fields <<<"${stat##*) }"
      if [[ ${fields[0]} == Z ]]; then
        code=${fields[49]}
        if ((code & 0x7f)); then echo "signal $((code & 0x7f))"; else echo $(((code >> 8) & 0xff)); fi
        return 0
      fi
    fi
    sleep 0.1
  done
  return 1
}

# until_true TENTHS COMMAND...: runs COMMAND every tenth of a second until it succeeds, at most
# TENTHS times; true when it did.
until_true() {
  local tries=$1
  shift
  until "$@"; do
    ((tries-- > 0)) || return 1
    sleep 0.1
  done
}

# shows_something SOCKET: the pane holds more than blanks.
shows_something() { tmux -S "$1" capture-pane -p -t 0 | grep -q '[^[:space:]]'; }

# Is the terminal display built into this binary? Started without keys, it waits at the title
# screen; a binary without it stops at once with a message.
probe=$work/probe
mkdir -p "$probe"
start "$work/probe.socket" "$probe"
until_true 30 test -s "$probe/pid"
probe_status=$(end_status "$work/probe.socket" "$(cat "$probe/pid")" 30)
tmux -S "$work/probe.socket" kill-server 2>/dev/null
if [[ -n $probe_status ]]; then
  echo "skipped: the terminal display cannot run here: $(cat "$probe/err")"
  exit 77
fi

# signal_case SIGNAL: the example torsor with a report, drawn; then SIGNAL.
signal_case() {
  local signal=$1 dir=$work/$1 socket=$work/$1.socket expected
  expected=$((128 + $(kill -l "$signal")))
  mkdir -p "$dir"
  start "$socket" "$dir"
  # Keys typed before the display has taken the terminal would be lost or echoed; a signal
  # before it watches for signals would kill the program outright.
  until_true 100 shows_something "$socket" || fail "$signal: the title screen never showed"
  tmux -S "$socket" send-keys -t 0 -l " 0 0 -50 40 30 2 10"
  tmux -S "$socket" send-keys -t 0 Enter
  tmux -S "$socket" send-keys -t 0 -l "NO"
  until_true 100 test -e "$dir/KIMVEL0.TXT" || fail "$signal: the report was never opened"
  sleep 1  # the drawing is made and shown; the report holds its rows, not yet its border
  kill "-$signal" "$(cat "$dir/pid")"
  local status alternate
  if ! status=$(end_status "$socket" "$(cat "$dir/pid")" 100); then
    fail "$signal: the program did not end"
    tmux -S "$socket" kill-server 2>/dev/null
    return
  fi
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
