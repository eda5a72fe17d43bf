#!/usr/bin/env bash
# The binary on the terminal display, in a real terminal under tmux: a whole run from the title
# to the farewell, then the terminal as it was found after a normal end, Ctrl+C and a runtime
# error. Arguments: the binary, the source directory. Exit 77 when it cannot run here.
set -uo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "$0")/lib/common.sh"
command -v tmux >/dev/null || { echo "tmux is missing: skipped"; exit 77; }
command -v python3 >/dev/null || { echo "python3 is missing: skipped"; exit 77; }
cache="$(dirname "$binary")/CMakeCache.txt"
if [ -f "$cache" ] && ! { grep -q "^NCURSESW_FOUND:INTERNAL=1" "$cache" &&
                          grep -q "^CHAFA_FOUND:INTERNAL=1" "$cache"; }; then
  echo "the binary was built without the terminal display: skipped"; exit 77
fi

export TMUX_TMPDIR="$work"  # the servers' sockets go with the rest
sockets=()
# 16 colours and UTF-8 inside the panes.
printf 'set -g default-terminal tmux-256color\n' > "$work/tmux.conf"
tmux_() { tmux -u -L "${sockets[-1]}" -f "$work/tmux.conf" "$@"; }

# Starts the binary in a 100×30 pane of a tmux server of its own, in directory $1; the pane
# records the terminal's settings before and after, the program's pid, its exit status and
# standard error, then stays (its shell sleeps until the server is killed) so that the terminal
# the program left can be read.
start_run() {
  local dir=$1
  mkdir -p "$dir"
  sockets+=("roteval-test-$$-${#sockets[@]}")
  at_end "tmux -L ${sockets[-1]} kill-server 2>/dev/null"
  tmux_ new-session -d -x 100 -y 30 -c "$dir" \
    "export LC_ALL=C.UTF-8; stty -a > stty.before;
     sh -c 'echo \$\$ > pid; exec \"$binary\" --display=terminal' 2> stderr.txt;
     echo \$? > status.txt; stty -a > stty.after; sleep 600"
  until_true 50 test -s "$dir/pid" || fail "the pane in $(basename "$dir") did not start"
}

# Waits until the pane shows $1 (up to 15 s).
wait_for() {
  for _ in $(seq 150); do
    tmux_ capture-pane -p | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "the pane never showed \"$1\""
  tmux_ capture-pane -p | sed 's/^/    | /'
  return 1
}

# Waits until the pane shows a picture: most of its rows hold something besides blanks (chafa
# paints black with blanks or empty braille cells).
wait_for_picture() {
  for _ in $(seq 150); do
    local rows
    rows=$(tmux_ capture-pane -p | LC_ALL=C.UTF-8 grep -c '[^ ⠀]')
    [ "$rows" -ge 20 ] && ! tmux_ capture-pane -p | grep -qF "POINT ORIGINE" && return 0
    sleep 0.1
  done
  fail "the pane never showed the $1"
  return 1
}

# Waits until the run has ended, then checks its status and that the terminal is as found.
check_end() {
  local dir=$1 expected=$2 what=$3
  await_program "$what" "$(cat "$dir/pid")" 15 "$dir/status.txt"
  [ "$status" = "$expected" ] || fail "$what: $ended, expected $expected"
  until_true 50 test -s "$dir/stty.after"
  cmp -s "$dir/stty.before" "$dir/stty.after" || fail "$what: terminal settings not restored"
  [ "$(tmux_ display-message -p '#{alternate_on}')" = 0 ] || fail "$what: alternate screen left on"
  [ "$(tmux_ display-message -p '#{cursor_flag}')" = 1 ] || fail "$what: cursor left hidden"
}

# Types the first torsor of the run: O = (0, 0, -50), Zs = 40, Zmo = 30, 5 points, step 10.
type_torsor() {
  for line in 0 0 -50 40 30 5 10; do
    tmux_ send-keys -l -- "$line"; tmux_ send-keys Enter
  done
}

# 1. A whole run: title, form, drawing, farewell.
run1="$work/whole"
start_run "$run1"
wait_for_picture "title screen" || exit 1
tmux_ send-keys Space
wait_for "POINT ORIGINE (O)" || exit 1
type_torsor
wait_for "Modifier les donn" || exit 1
tmux_ capture-pane -p > "$run1/form.txt"
tmux_ capture-pane -p -e > "$run1/form-colours.txt"
python3 - "$run1/form.txt" "$run1/form-colours.txt" <<'EOF' || fail "the form's texts, frame or colours"
import sys
rows = open(sys.argv[1], encoding="utf-8").read().split("\n")
def at(column, row, text):
    line = rows[row - 1].ljust(100)
    found = line[column - 1:column - 1 + len(text)]
    if found != text:
        print(f"  row {row}, column {column}: {found!r} instead of {text!r}")
        return False
    return True
checks = [
    at(1, 1, "╔" + "═" * 78 + "╗"),
    at(1, 24, "╚" + "═" * 78 + "╝"),
    all(at(1, row, "║") and at(80, row, "║") for row in range(2, 24)),
    at(6, 3, "ROTEVAL V.1.0 - "),
    at(6, 4, "Tracé d'un torseur d'axe central Y, en d'autres points sur X."),
    at(6, 7, "POINT ORIGINE (O) ? (ex : 0,0,-50)"),
    at(6, 8, "Xo = 0    cm"),
    at(6, 10, "Zo = -50  cm"),
    at(45, 13, "Norme de Ro = 40.00 Newton"),
    at(6, 18, "Norme de Mo 30.00 Newton.m"),
    at(42, 17, "Pas des points sur X  (10) ? 10"),
    at(6, 20, "┌────────────────────────┐"),
    at(6, 21, "│  Modifier les données  │"),
]
# Yellow (bright, ANSI 11) on blue (ANSI 4) on the title row; light grey frame.
coloured = open(sys.argv[2], encoding="utf-8").read().split("\n")
sgr_ok = "\x1b[93m" in coloured[3] and "\x1b[44m" in coloured[3]
if not sgr_ok:
    print("  row 4 is not yellow on blue:", repr(coloured[3][:60]))
sys.exit(0 if all(checks) and sgr_ok else 1)
EOF
tmux_ send-keys n          # no change
tmux_ send-keys n          # no report
wait_for_picture "drawing"
tmux_ send-keys Space      # ends the viewing
tmux_ send-keys n n        # no zoom, no other torsor
sleep 1
tmux_ send-keys Space      # after the farewell
check_end "$run1" 0 "normal end"
[ -s "$run1/stderr.txt" ] && fail "normal end: standard error not empty: $(cat "$run1/stderr.txt")"

# 2. A terminal made too small asks to be enlarged and gets the form back; then Ctrl+C on
# the form ends the run with status 130 and one line.
run2="$work/interrupted"
start_run "$run2"
wait_for_picture "title screen"
tmux_ send-keys Space
wait_for "POINT ORIGINE (O)"
tmux_ resize-window -x 60 -y 20
wait_for "Agrandissez le terminal à 80 × 25 au moins"
tmux_ resize-window -x 100 -y 30
wait_for "POINT ORIGINE (O)" && tmux_ send-keys -l "12" && tmux_ send-keys C-c
check_end "$run2" 130 "Ctrl+C"
grep -qx "roteval: run interrupted" "$run2/stderr.txt" ||
  fail "Ctrl+C: message $(cat "$run2/stderr.txt")"

# 3. A report file that cannot be created: runtime error 5.
run3="$work/runtime-error"
mkdir -p "$run3/KIMVEL0.TXT"
start_run "$run3"
wait_for_picture "title screen"
tmux_ send-keys Space
wait_for "POINT ORIGINE (O)" || exit 1
type_torsor
wait_for "Modifier les donn" && tmux_ send-keys n
wait_for "Ecrire les r" && tmux_ send-keys o
check_end "$run3" 5 "runtime error"
grep -q "Runtime error 005" "$run3/stderr.txt" ||
  fail "runtime error: message $(cat "$run3/stderr.txt")"

[ "$failures" = 0 ] && echo "terminal display: all checks passed"
[ "$failures" = 0 ]
