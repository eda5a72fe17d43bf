#!/usr/bin/env bash
# The window display under Xvfb and the signal table (lib/signals.sh): each signal with the
# report's header written and during the drawing of the largest sweep. Also the lost display:
# the X connection killed (xdotool windowkill), the window destroyed by another client (xdotool
# windowclose) and the X server gone, each during the drawing: status 129, one line, the report
# with every row. Skipped (77) without Xvfb or xdotool, or without the window display.
set -uo pipefail
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
done
# shellcheck source=lib/common.sh
source "$(dirname "$0")/lib/common.sh"
# shellcheck source=lib/signals.sh
source "$(dirname "$0")/lib/signals.sh"
cache="$(dirname "$binary")/CMakeCache.txt"
if [ -f "$cache" ] && ! grep -q "^SDL2_FOUND:INTERNAL=1" "$cache"; then
  echo "the binary was built without the window display: skipped"; exit 77
fi
ulimit -c 0  # SIGABRT would leave a core file

# An X server, to see that one starts here (else the script is skipped); each case has its own.
start_xvfb probe -screen 0 640x480x24
make_reference_reports

# start_window DIR: the program on the window display in DIR (its pid in $pid, its window in
# $window), standard error in DIR/err.
start_window() {
  mkdir -p "$1"
  start_program "$1" "$binary" --display=window 2>"$1/err"
  window=$(timeout 20 xdotool search --sync --pid "$pid" 2>/dev/null | head -1)
  [[ -n $window ]] || fail "no window in $(basename "$1"): $(cat "$1/err")"
}

# typed TEXT: TEXT typed into the window, a carriage return as Enter.
typed() {
  local line
  local -a lines
  IFS=$'\r' read -ra lines <<<"$1"
  xdotool windowfocus --sync "$window" 2>/dev/null
  for ((i = 0; i < ${#lines[@]}; ++i)); do
    ((i > 0)) && xdotool key --delay 20 Return
    [[ -n ${lines[i]} ]] && xdotool type --delay 20 -- "${lines[i]}"
  done
}

# settled PID: waits in poll() now and a fifth of a second later (the keys typed are all taken).
settled() { waiting_in_poll "$1" && sleep 0.2 && waiting_in_poll "$1"; }

# finish WHAT: waits (10 s at most) for the program; its status in $status.
finish() { await_program "$1" "$pid" 10; }

type_report_key() { xdotool type -- "$report_key"; }

run_case() {
  local signal=$1 moment=$2 dir=$work/$2-$1 reference=$2 form=$form_keys
  if [[ $moment == before && $signal == "$crash_signal" ]]; then
    reference=before-crash form=$empty_form_keys
  fi
  start_window "$dir"
  typed " ${form# }"
  until_true 100 settled "$pid" || fail "$signal $moment: the report question never waited"
  case $reference in
    before) deliver_before "$pid" "$signal" type_report_key ;;
    after)
      typed "$report_key"
      until_true 300 drawing_waits "$pid" "$dir" || fail "$signal $moment: the drawing never waited"
      kill "-$signal" "$pid"
      ;;
    before-crash)
      typed "$report_key"
      until_true 100 settled "$pid" || fail "$signal $moment: the drawing never waited"
      kill "-$signal" "$pid"
      ;;
  esac
  finish "$signal $moment"
  check_end window "$signal" "$reference" "$status" "$dir/err" "$dir"
}

# lost_case NAME LINE ACTION: the drawing of the largest sweep waits; ACTION takes the display
# away; the run ends with 129, LINE and the report's rows.
lost_case() {
  local name=$1 line=$2 dir=$work/lost-$1
  start_window "$dir"
  typed "$form_keys$report_key"
  until_true 300 drawing_waits "$pid" "$dir" || fail "$name: the drawing never waited"
  $3
  finish "$name"
  [[ $status == 129 ]] || fail "$name: $ended, expected 129"
  [[ $(cat "$dir/err") =~ ^roteval:\ display\ lost:\ $line$ ]] ||
    fail "$name: standard error holds '$(head -c 400 "$dir/err")'"
  cmp -s "$dir/KIMVEL0.TXT" "$work/reference/after" || fail "$name: the report lost bytes"
}

kill_connection() { xdotool windowkill "$window"; }
destroy_window() { xdotool windowclose "$window"; }
kill_server() { kill "$xvfb"; }

# window_case NAME: the two moments of the signal NAME, or the display lost as NAME says; each
# case on an X server of its own, since typing goes to the window that has the focus.
window_case() {
  start_xvfb "case-$1" -screen 0 1280x1024x24
  case $1 in
    windowkill) lost_case windowkill "X connection broken" kill_connection ;;
    windowclose) lost_case windowclose "X error .*" destroy_window ;;
    server-gone) lost_case server-gone "X connection broken" kill_server ;;
    *)
      run_case "$1" before
      run_case "$1" after
      ;;
  esac
}
run_cases 8 window_case "${signals[@]}" windowkill windowclose server-gone

[[ $failures -eq 0 ]] || exit 1
echo "window signals: all cases passed"
