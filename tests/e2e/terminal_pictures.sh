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
(cd "$work" && "$binary" --keys run.keys --snapshots shots) || fail "the headless run failed"
for kind in sixel sixel-unsized kitty none; do
  python3 "$source_dir/tests/e2e/lib/pty_pictures.py" "$binary" "$kind" "$work" ||
    fail "the $kind terminal's pictures"
done

if command -v tmux >/dev/null; then
  export TMUX_TMPDIR="$work"
  printf 'set -g default-terminal tmux-256color\n' > "$work/tmux.conf"
  # What the pane shows right of the 80 text columns, blanks and empty braille cells left out.
  beyond_text() {
    python3 -c 'import sys; print("".join(l[80:] for l in sys.stdin.read().split("\n")).translate({32: None, 0x2800: None}))'
  }
  tmux_() { tmux -u -L stale -f "$work/tmux.conf" "$@"; }
  tmux_ new-session -d -x 100 -y 32 -c "$work" \
    "LC_ALL=C.UTF-8 '$binary' --display=terminal 2>/dev/null; sleep 60"
  for _ in $(seq 100); do
    [ -n "$(tmux_ capture-pane -p | beyond_text)" ] && break
    sleep 0.1
  done
  tmux_ send-keys Space
  for _ in $(seq 100); do tmux_ capture-pane -p | grep -qF "POINT ORIGINE" && break; sleep 0.1; done
  beyond=$(tmux_ capture-pane -p | beyond_text)
  [ -z "$beyond" ] || fail "the form keeps mosaic pieces beyond column 80: '$beyond'"
  tmux_ kill-server 2>/dev/null
else
  echo "tmux is missing: the stale cells were not checked"
fi

[ "$failures" = 0 ] && echo "terminal pictures: all checks passed"
[ "$failures" = 0 ]
