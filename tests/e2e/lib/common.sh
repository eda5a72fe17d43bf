# What the end-to-end scripts share, sourced with the script's own arguments (the binary, the
# source tree): the golden report, a private work directory, a failure count; the program's
# runs, each awaited with a bound and killed past it; the X servers; and at the end, a check that
# nothing the script started is still running.
binary=$(realpath "$1")
source_dir=$(realpath "$2")
golden=$source_dir/tests/golden/KIMVEL0.TXT

# shellcheck source=../../lib/scratch.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../lib/scratch.sh"

# A failure is said on the script's standard error even from inside a call whose standard error
# goes to a program's file (run_program ... 2>err).
exec {messages}>&2
fail() {
  echo "FAIL: $*" >&"$messages"
  failures=$((failures + 1))
}

# Every process the script starts carries this mark in its environment, and so do theirs (the
# program's, Xvfb, tmux's server and panes, chromium's): one still running at the end was left
# behind. The script's own subshells are forks of it and do not show the mark.
export ROTEVAL_TEST_RUN="$(basename "$0" .sh).$$.$RANDOM$RANDOM"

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

# gone PID: no process PID is running (none, or one that has ended and waits to be reaped).
gone() {
  local stat
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 0
  [[ ${stat##*) } == Z* ]]
}

# --- The program's runs. started holds the pids not awaited yet.
declare -A started=()

# start_program DIR COMMAND...: COMMAND (the program, or a wrapper that execs it: env, prlimit,
# setpriv, bash -c '...; exec ...') in the background in DIR, with the standard input, output
# and error that the call is given; its pid in $pid.
start_program() {
  local dir=$1
  shift
  (cd "$dir" && exec "$@") <&0 &
  pid=$!
  started[$pid]=$1
}

# await_program WHAT PID SECONDS [STATUS_FILE]: waits at most SECONDS for the program PID, and
# says how it ended: its exit status in $status, and in $ended as words for a message. The
# status is the one `wait` gives for a child of this shell, or for a program that another
# process started (in a tmux pane) the number that process writes to STATUS_FILE once the
# program has ended. A program still running past the bound is a failure: it is killed and
# reaped, and $status is "killed".
await_program() {
  local what=$1 pid=$2 bound=$3 status_file=${4:-} killed=""
  if ! until_true $((bound * 10)) gone "$pid"; then
    fail "$what: still running after $bound s; killed"
    kill -KILL "$pid" 2>/dev/null || true
    until_true 50 gone "$pid" || true
    killed=yes
  fi
  if [[ -n $status_file ]]; then
    until_true 50 test -s "$status_file" || true
    status=$(cat "$status_file" 2>/dev/null || echo none)
  else
    wait "$pid" 2>/dev/null && status=0 || status=$?
  fi
  unset "started[$pid]"
  if [[ -n $killed ]]; then
    status=killed ended="killed after $bound s"
  else
    ended=$(status_words "$status")
  fi
}

# status_words STATUS: "exit status STATUS", with the signal it stands for past 128 (the
# status a shell gives a program that a signal ended, or one that ends as if it had).
status_words() {
  local signal=""
  [[ $1 =~ ^[0-9]+$ ]] && (($1 > 128)) && signal=$(kill -l $(($1 - 128)) 2>/dev/null)
  echo "exit status ${1:-none}${signal:+ (SIG$signal)}"
}

# run_program WHAT SECONDS DIR COMMAND...: start_program, then await_program.
run_program() {
  local what=$1 bound=$2
  shift 2
  start_program "$@"
  await_program "$what" "$pid" "$bound"
}

# --- X servers.

# start_xvfb NAME [OPTION...]: an X server of the script's own, with OPTIONS (a -screen, an
# -fbdir); its display in $DISPLAY, its pid in $xvfb, stopped at the end of the script or of the
# case subshell that started it. Skips the script (77) when Xvfb cannot start here. -noreset: a
# server resets when its last client leaves, and a client that connects meanwhile (a window
# manager started after a probe with xprop) is turned away.
start_xvfb() {
  local name=$1 display_fd
  shift
  command -v Xvfb >/dev/null || { echo "Xvfb is missing: skipped"; exit 77; }
  exec {display_fd}>"$work/$name.display"
  Xvfb -displayfd "$display_fd" -nolisten tcp -noreset "$@" 2>"$work/$name.xvfb.log" &
  xvfb=$!
  exec {display_fd}>&-
  at_end "stop_xvfb $xvfb"
  until_true 100 test -s "$work/$name.display" || {
    echo "Xvfb did not start: skipped"
    cat "$work/$name.xvfb.log"
    exit 77
  }
  export DISPLAY=":$(cat "$work/$name.display")"
  unset WAYLAND_DISPLAY
}

stop_xvfb() {
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# --- The end.

# at_end COMMAND: COMMAND (a line for eval) is run at the end of the script, or of the case
# subshell that says it, the last said first: stopping a tmux server, an X server.
ending=()
at_end() { ending+=("$1"); }

# end_of_part: the commands of at_end, then the programs never awaited, killed and reaped (a
# script that stopped early on a failure); one still running at a successful end is a failure.
end_of_part() {
  local status=$1 i pid
  for ((i = ${#ending[@]} - 1; i >= 0; i--)); do eval "${ending[i]}"; done
  ending=()
  for pid in "${!started[@]}"; do
    gone "$pid" || { ((status != 0)) || fail "${started[$pid]} ($pid) was never awaited"; }
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  started=()
}

# marked_processes: the pids of the processes that carry the mark (grep runs without it).
marked_processes() {
  local file
  for file in $(env -u ROTEVAL_TEST_RUN grep -lsxzF "ROTEVAL_TEST_RUN=$ROTEVAL_TEST_RUN" \
    /proc/[0-9]*/environ); do
    file=${file#/proc/}
    echo "${file%/environ}"
  done
}

# no_leftovers: true when no process carrying the mark is still running, after a few seconds for
# the ones just told to stop; otherwise each is named and killed.
no_leftovers() {
  local left pid
  until_true 50 eval '[[ -z $(marked_processes) ]]' && return 0
  left=$(marked_processes)
  # All named before any is killed: killing a tmux server also ends its panes' commands.
  for pid in $left; do
    fail "left running: $pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
  done
  for pid in $left; do kill -KILL "$pid" 2>/dev/null || true; done
  return 1
}

end_of_script() {
  local status=$?
  end_of_part "$status"
  no_leftovers || status=1
  ((failures == 0 || status != 0)) || status=1
  rm -rf "$work"
  exit "$status"
}
trap end_of_script EXIT
# A script stopped by a signal still ends through end_of_script.
trap 'exit 129' HUP
trap 'exit 143' TERM
