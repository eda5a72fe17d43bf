#!/usr/bin/env bash
# The terminal display's pictures, on a pseudo-terminal that plays a sixel terminal (that says
# how large a picture it takes, or does not), a kitty terminal and one without graphics: each
# picture is the framebuffer (from the snapshots of the same run, headless) enlarged by whole
# pixels, never beyond what the terminal takes, in exactly the 16 colours. Then, in tmux, the
# cells a mosaic covered beyond the 80×25 of text are blank again on the text screen.
# Arguments: the binary, the source directory. Exit 77 when it cannot run here.
set -uo pipefail
source "$(dirname "$0")/lib/common.sh"

command -v python3 >/dev/null || { echo "python3 is missing: skipped"; exit 77; }
command -v convert >/dev/null || { echo "ImageMagick (convert) is missing: skipped"; exit 77; }
cache="$(dirname "$binary")/CMakeCache.txt"
if [ -f "$cache" ] && ! grep -q "^CHAFA_FOUND:INTERNAL=1" "$cache"; then
  echo "the binary was built without the terminal display: skipped"; exit 77
fi

printf ' 0 0 -50 40 30 5 10\rnn nn ' > "$work/run.keys"
run_program "the headless run" 60 "$work" "$binary" --keys run.keys --snapshots shots
[ "$status" = 0 ] || fail "the headless run: $ended"
# The four terminals side by side, and beside them the run in tmux below; the script runs the
# program on its pseudo-terminal and waits for it.
declare -A player=()
for kind in sixel sixel-unsized kitty none; do
  start_program "$work" python3 "$source_dir/tests/e2e/lib/pty_pictures.py" "$binary" "$kind" \
    "$work" >"$work/$kind.log" 2>&1
  player[$kind]=$pid
done

if command -v tmux >/dev/null; then
  export TMUX_TMPDIR="$work"
  printf 'set -g default-terminal tmux-256color\n' > "$work/tmux.conf"
  # What the pane shows right of the 80 text columns, blanks and empty braille cells left out.
  beyond_text() {
    python3 -c 'import sys; print("".join(l[80:] for l in sys.stdin.read().split("\n")).translate({32: None, 0x2800: None}))'
  }
  tmux_() { tmux -u -L stale -f "$work/tmux.conf" "$@"; }
  at_end "tmux -L stale kill-server 2>/dev/null"
  # The pane's shell outlives the hang-up below to write the program's status.
  mkdir -p "$work/stale"
  tmux_ new-session -d -x 100 -y 32 -c "$work/stale" \
    "trap : HUP; LC_ALL=C.UTF-8 sh -c 'echo \$\$ >pid; exec \"$binary\" --display=terminal' 2>err;
     echo \$? >status"
  until_true 50 test -s "$work/stale/pid" || fail "the pane did not start"
  for _ in $(seq 100); do
    [ -n "$(tmux_ capture-pane -p | beyond_text)" ] && break
    sleep 0.1
  done
  tmux_ send-keys Space
  for _ in $(seq 100); do tmux_ capture-pane -p | grep -qF "POINT ORIGINE" && break; sleep 0.1; done
  beyond=$(tmux_ capture-pane -p | beyond_text)
  [ -z "$beyond" ] || fail "the form keeps mosaic pieces beyond column 80: '$beyond'"
  # The terminal goes away: the program ends as a lost display.
  tmux_ kill-server 2>/dev/null
  await_program "the run in tmux" "$(cat "$work/stale/pid")" 15 "$work/stale/status"
  [ "$status" = 129 ] || fail "the run in tmux: $ended after its terminal went away, expected 129"
  grep -qxE "roteval: (display lost: terminal hung up|terminated by signal 1)" "$work/stale/err" ||
    fail "the run in tmux: standard error holds '$(cat "$work/stale/err")'"
else
  echo "tmux is missing: the stale cells were not checked"
fi

for kind in sixel sixel-unsized kitty none; do
  await_program "the $kind terminal" "${player[$kind]}" 120
  cat "$work/$kind.log"
  [ "$status" = 0 ] || fail "the $kind terminal's pictures ($ended)"
done

[ "$failures" = 0 ] && echo "terminal pictures: all checks passed"
[ "$failures" = 0 ]
