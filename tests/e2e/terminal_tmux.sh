#!/usr/bin/env bash
# The terminal display in a real tmux leaves nothing behind: tmux takes a kitty query sent to it
# for the pane's title, and a sixel picture it does not pass on for text.
# 1. A tmux server of its own (allow-passthrough off, as tmux starts): after a normal end of the
#    example lesson, Ctrl+C, a hang-up (SIGHUP) and the pane's program killed
#    (respawn-pane -k), the pane's title, the window's name, the pane's modes and the
#    terminal's settings (stty -g) are as they were; everything the program wrote to the pane
#    holds no kitty or sixel sequence but inside tmux's passthrough, and no picture.
# 2. tmux in a real xterm with sixel graphics under Xvfb, allow-passthrough on: the pictures
#    come through it to the pane's top left, exactly the headless snapshots; with it off, no
#    picture comes, and the pane's title is kept either way.
# Arguments: the binary, the source directory. Exit 77 when it cannot run here.
set -uo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "$0")/lib/common.sh"

for tool in tmux python3; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
done
cache="$(dirname "$binary")/CMakeCache.txt"
grep -q "^NCURSESW_FOUND:INTERNAL=1" "$cache" && grep -q "^CHAFA_FOUND:INTERNAL=1" "$cache" ||
  { echo "the binary was built without the terminal display: skipped"; exit 77; }

export TMUX_TMPDIR="$work"  # the servers' sockets go with the rest
unset TMUX STY

# A window name set by hand stays unless something renames it (allow-rename on lets the
# program's output do so); the pane's title is tmux's own (the host's name) until something
# sets it.
cat > "$work/tmux.conf" <<'EOF'
set -g default-terminal tmux-256color
set -g automatic-rename off
set -g allow-rename on
EOF
server="roteval-test-$$"
at_end "tmux -L $server kill-server 2>/dev/null"
tmux_() { tmux -u -L "$server" -f "$work/tmux.conf" "$@"; }
# What a program could leave behind in a pane.
state='#{pane_title}|#{window_name}|alternate #{alternate_on}|cursor #{cursor_flag}|insert #{insert_flag}|keypad #{keypad_flag} #{keypad_cursor_flag}|mouse #{mouse_any_flag}#{mouse_button_flag}#{mouse_standard_flag}#{mouse_all_flag}#{mouse_sgr_flag}#{mouse_utf8_flag}|origin #{origin_flag}|wrap #{wrap_flag}|scroll region #{scroll_region_upper}-#{scroll_region_lower}'
tmux_ new-session -d -s lessons -n idle -x 100 -y 30 "sleep 600"

# Waits until window $1 shows $2 (up to 15 s).
wait_for() {
  for _ in $(seq 150); do
    tmux_ capture-pane -p -t "lessons:$1" | grep -qF -- "$2" && return 0
    sleep 0.1
  done
  fail "$1: the pane never showed \"$2\""
  tmux_ capture-pane -p -t "lessons:$1" | sed 's/^/    | /'
  return 1
}

# Waits until window $1 shows the title screen's mosaic: most rows hold something besides
# blanks (chafa paints black with blanks or empty braille cells).
wait_for_title() {
  for _ in $(seq 150); do
    [ "$(tmux_ capture-pane -p -t "lessons:$1" | LC_ALL=C.UTF-8 grep -c '[^ ⠀]')" -ge 20 ] && return 0
    sleep 0.1
  done
  fail "$1: the title screen never showed"
  return 1
}

# Starts the program in a new window named $1, in a directory of that name, and takes it to
# the form; everything it writes to the pane is kept in output.bin. The pane's state is taken
# once its settings are recorded, before the program starts. $2, when given, is the
# program's ASAN_OPTIONS.
start_lesson() {
  local name=$1 dir="$work/$1" options=${2:+ASAN_OPTIONS=$2}
  mkdir -p "$dir"
  tmux_ new-window -d -n "$name" -c "$dir" \
    "stty -g > stty.before; tmux wait-for go-$name;
     sh -c 'echo \$\$ > pid; exec env $options \"$binary\" --display=terminal' 2> stderr.txt;
     echo \$? > status.txt; stty -g > stty.after; sleep 600"
  for _ in $(seq 100); do [ -s "$dir/stty.before" ] && break; sleep 0.1; done
  tmux_ display-message -p -t "lessons:$name" "$state" > "$dir/state.before"
  tmux_ pipe-pane -o -t "lessons:$name" "cat > '$dir/output.bin'"
  tmux_ wait-for -S "go-$name"
  wait_for_title "$name"
  tmux_ send-keys -t "lessons:$name" Space
  wait_for "$name" "POINT ORIGINE"
}

# Types the example's torsor and waits for the form's question.
type_torsor() {
  for line in 0 0 -50 40 30 2 10; do
    tmux_ send-keys -t "lessons:$1" -l -- "$line"
    tmux_ send-keys -t "lessons:$1" Enter
  done
  wait_for "$1" "Modifier les donn"
}

# Waits until the run in window $1 has ended with status $2; then the pane is as it was.
check_end() {
  local name=$1 expected=$2 dir="$work/$1"
  await_program "$name" "$(cat "$dir/pid")" 15 "$dir/status.txt"
  [ "$status" = "$expected" ] || fail "$name: $ended, expected $(status_words "$expected")"
  until_true 50 test -s "$dir/stty.after"
  check_pane "$name"
}

# The pane's state and settings as before, and what the program wrote passed nothing by tmux.
check_pane() {
  local name=$1 dir="$work/$1"
  tmux_ display-message -p -t "lessons:$name" "$state" > "$dir/state.after"
  cmp -s "$dir/state.before" "$dir/state.after" ||
    fail "$name: the pane was '$(cat "$dir/state.before")', is now '$(cat "$dir/state.after")'"
  cmp -s "$dir/stty.before" "$dir/stty.after" ||
    fail "$name: stty -g was $(cat "$dir/stty.before"), is now $(cat "$dir/stty.after")"
  local before=$failures
  python3 - "$dir/output.bin" <<'EOF' || fail "$name: the program wrote graphics that tmux does not pass"
import re, sys
output = open(sys.argv[1], "rb").read()
# Each passthrough taken out whole, its ESCs doubled; what is left goes to tmux itself.
wrapped = re.compile(rb"\x1bPtmux;(?:\x1b\x1b|[^\x1b])*\x1b\\")
passed = b"".join(wrapped.findall(output))
left = wrapped.sub(b"", output)
problems = []
if not passed:
    problems.append("no query went through the passthrough")
for name, sequence in ((b"a kitty sequence", b"\x1b_"), (b"a device control string", b"\x1bP")):
    if sequence in left:
        problems.append(f"{name.decode()} outside the passthrough: {left[left.find(sequence):][:40]!r}")
# allow-passthrough is off: nothing answered, so no picture is sent, not even wrapped.
if b'q"1;1;' in passed or b"a=T" in passed:
    problems.append("a picture went to the passthrough, which nothing answered")
for problem in problems:
    print("   ", problem)
sys.exit(1 if problems else 0)
EOF
  [ "$failures" = "$before" ] && echo "$name: the pane as it was, its title '$(cut -d'|' -f1 "$dir/state.after")'"
}

# 1. The whole example lesson, then the report.
start_lesson whole
type_torsor whole
tmux_ send-keys -t lessons:whole n o
sleep 1
tmux_ send-keys -t lessons:whole Space n n
sleep 1
tmux_ send-keys -t lessons:whole Space
check_end whole 0
cmp -s "$work/whole/KIMVEL0.TXT" "$golden" || fail "whole: KIMVEL0.TXT is not the golden report"

# 2. Ctrl+C on the form.
start_lesson ctrl-c
tmux_ send-keys -t lessons:ctrl-c -l 12
tmux_ send-keys -t lessons:ctrl-c C-c
check_end ctrl-c 130

# 3. The terminal hangs up (SIGHUP) while the form waits.
start_lesson hang-up
kill -HUP "$(cat "$work/hang-up/pid")"
check_end hang-up 129

# 4. The pane's program killed with its terminal (tmux's respawn-pane -k: SIGHUP, the pane's
# terminal gone), a new command in the same pane: its title and its window's name are kept.
# The pane's shell ends with the program: a stop in its process group then brings a SIGHUP and
# a SIGCONT from the kernel (the group is left orphaned). The sanitizers' leak check at the
# program's end stops the program to scan it, and a SIGCONT in that moment leaves the check
# waiting for ever; the leak check is for the other runs, not this one.
start_lesson killed "${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
tmux_ respawn-pane -k -t lessons:killed -c "$work/killed" "stty -g > stty.after; sleep 600"
until_true 100 gone "$(cat "$work/killed/pid")" || fail "killed: the program outlived its pane"
until_true 100 test -s "$work/killed/stty.after"
named=$(cut -d'|' -f1-2 "$work/killed/state.before")
named_after=$(tmux_ display-message -p -t lessons:killed '#{pane_title}|#{window_name}')
if [ "$named" != "$named_after" ]; then
  fail "killed: the pane's title and window name were '$named', are '$named_after'"
elif ! cmp -s "$work/killed/stty.before" "$work/killed/stty.after"; then
  fail "killed: stty -g differs"
else
  echo "killed: the pane's title and window name kept ('$named_after')"
fi

# 2. In a real xterm, with and without the passthrough.
if ! command -v Xvfb >/dev/null || ! command -v xterm >/dev/null || ! command -v xdotool >/dev/null ||
   ! command -v convert >/dev/null; then
  echo "Xvfb, xterm, xdotool or convert is missing: tmux in xterm not checked"
  [ "$failures" = 0 ] && echo "terminal in tmux: all checks passed"
  [ "$failures" = 0 ]
  exit
fi

headless="$work/headless"
mkdir -p "$headless"
printf ' 0\r0\r-50\r40\r30\r2\r10\rno nn ' > "$work/keys"
run_program "the headless run" 60 "$headless" "$binary" --keys "$work/keys" \
  --snapshots "$headless/shots" >/dev/null
[ "$status" = 0 ] || fail "the headless run of the example: $ended"
mkdir -p "$work/fb"
# Xvfb draws the pointer into its screen, at the middle: far enough from the pictures.
start_xvfb screen -screen 0 1920x1200x24 -fbdir "$work/fb"

# Runs the program in tmux in an xterm of 110×40 cells of 6×13 pixels (the pane 110×39 above
# the status line: the 640×480 picture fits once); passthrough $1.
in_xterm() {
  local passthrough=$1 dir="$work/xterm-$1"
  local inner="roteval-xterm-$$-$1"
  at_end "tmux -L $inner kill-server 2>/dev/null"
  mkdir -p "$dir"
  cat "$work/tmux.conf" > "$dir/tmux.conf"
  echo "set -g allow-passthrough $passthrough" >> "$dir/tmux.conf"
  start_program "$dir" xterm -ti vt340 -b 0 -bw 0 -geometry 110x40+0+0 -e \
    env -u TMUX -u STY tmux -u -L "$inner" -f "$dir/tmux.conf" new-session -n lesson -c "$dir" \
    "sh -c 'echo \$\$ > pid; exec \"$binary\" --display=terminal' 2> stderr.txt;
     echo \$? > status.txt; sleep 600" \
    2> "$dir/xterm.log"
  xterm=$pid
  window=$(timeout 20 xdotool search --sync --pid "$xterm" 2>/dev/null | head -1)
  [ -n "$window" ] || { fail "tmux in xterm: no xterm window"; return 1; }
  # A pane's title is tmux's own, the host's name, until something sets it.
  tmux_ display-message -p -t lessons:idle '#{pane_title}' > "$dir/title.before"
}

# Waits (up to $3 s) until the screen shows the 640×480 picture of snapshot $1.
shows_picture() {
  python3 "$source_dir/tests/e2e/lib/xterm_pictures.py" "$work/fb/Xvfb_screen0" "$1" 0 0 640 480 \
    "$2" > "$work/compare.out"
}

# Ends the xterm's run with Ctrl+C; the pane's title is as it was.
end_in_xterm() {
  local passthrough=$1 dir="$work/xterm-$1"
  xdotool windowfocus --sync "$window" key ctrl+c
  until_true 50 test -s "$dir/pid"
  await_program "tmux in xterm, passthrough $passthrough" "$(cat "$dir/pid")" 10 "$dir/status.txt"
  [ "$status" = 130 ] ||
    fail "tmux in xterm, passthrough $passthrough: $ended after Ctrl+C, expected 130"
  local after
  after=$(tmux -L "roteval-xterm-$$-$passthrough" display-message -p '#{pane_title}')
  [ "$after" = "$(cat "$dir/title.before")" ] ||
    fail "tmux in xterm, passthrough $passthrough: the pane's title became '$after'"
  # The xterm ends with its tmux.
  tmux -L "roteval-xterm-$$-$passthrough" kill-server
  await_program "the xterm of passthrough $passthrough" "$xterm" 10
}

in_xterm on && {
  if shows_picture "$headless/shots/0001.png" 15; then
    echo "tmux in xterm, passthrough on, title screen:$(cat "$work/compare.out")"
  else
    fail "tmux in xterm, passthrough on: the title's picture did not come"; cat "$work/compare.out"
  fi
  xdotool windowfocus --sync "$window" key space
  for line in 0 0 -50 40 30 2 10; do
    xdotool windowfocus --sync "$window" type --delay 40 -- "$line"
    xdotool windowfocus --sync "$window" key Return
  done
  xdotool windowfocus --sync "$window" type --delay 40 -- "no"
  if shows_picture "$headless/shots/0011.png" 15; then
    echo "tmux in xterm, passthrough on, drawing:$(cat "$work/compare.out")"
  else
    fail "tmux in xterm, passthrough on: the drawing's picture did not come"; cat "$work/compare.out"
  fi
  end_in_xterm on
}

in_xterm off && {
  sleep 3
  shows_picture "$headless/shots/0001.png" 0 &&
    fail "tmux in xterm, passthrough off: a picture came through"
  end_in_xterm off
}

[ "$failures" = 0 ] && echo "terminal in tmux: all checks passed"
[ "$failures" = 0 ]
