#!/usr/bin/env bash
# Ways out that must not lose the report or hang: a FIFO or a device named like the report, a
# FIFO of keys, a closed standard error, a memory limit, a key file that cannot be read, an
# option holding a newline, a snapshot that cannot be written, an export directory that cannot
# be made, an overflowing moment.
set -uo pipefail
# shellcheck source=lib/common.sh
source "$(dirname "$0")/lib/common.sh"
# shellcheck source=lib/signals.sh
source "$(dirname "$0")/lib/signals.sh"

example_keys=$' 0\r0\r-50\r40\r30\r2\r10\rNO NN '
printf '%s' "$example_keys" >"$work/example.keys"

# in_dir NAME SECONDS COMMAND...: COMMAND in a fresh directory $work/NAME for at most SECONDS,
# its standard error in NAME/err and its status in $status.
in_dir() {
  local name=$1 dir=$work/$1 bound=$2
  shift 2
  mkdir -p "$dir"
  run_program "$name" "$bound" "$dir" "$@" 2>"$dir/err"
}

expect() {  # expect NAME STATUS LINE: the status and the one line of standard error
  [[ $status == "$2" ]] || fail "$1: $ended, expected $2"
  [[ $(cat "$work/$1/err") == "$3" ]] || fail "$1: standard error holds '$(head -c 300 "$work/$1/err")'"
}

# --- A FIFO named KIMVEL0.TXT is refused at once (error 5), with or without a reader waiting;
# a link to /dev/full is written like a file, and its first write fails (101).
mkdir -p "$work/fifo"
mkfifo "$work/fifo/KIMVEL0.TXT"
in_dir fifo 10 "$binary" --keys "$work/example.keys"
expect fifo 5 "Runtime error 005 at KIMVEL0.TXT (création)."
mkdir -p "$work/fifo-reader"
mkfifo "$work/fifo-reader/KIMVEL0.TXT"
timeout 10 cat "$work/fifo-reader/KIMVEL0.TXT" >"$work/fifo-reader/read" &
reader=$!
in_dir fifo-reader 10 "$binary" --keys "$work/example.keys"
expect fifo-reader 5 "Runtime error 005 at KIMVEL0.TXT (création)."
kill "$reader" 2>/dev/null
wait "$reader" 2>/dev/null
mkdir -p "$work/full"
ln -s /dev/full "$work/full/KIMVEL0.TXT"
in_dir full 30 "$binary" --keys "$work/example.keys"
expect full 101 "Runtime error 101 at KIMVEL0.TXT (écriture)."

# --- A FIFO of keys that no writer opens: Ctrl+C and SIGTERM still end the run (a bound of
# seconds, for a hang, not a speed).
for signal in INT TERM; do
  dir=$work/keys-fifo-$signal
  mkdir -p "$dir"
  mkfifo "$dir/keys"
  start_program "$dir" "$binary" --keys keys 2>"$dir/err"
  until_true 100 waiting_in_poll "$pid" || fail "keys FIFO $signal: the program never waited"
  kill "-$signal" "$pid"
  await_program "keys FIFO $signal, after the signal" "$pid" 3
  expect "keys-fifo-$signal" "$(expected_status "$signal")" "$(expected_line "$signal")"
done

# --- Standard error closed: the report is not opened as descriptor 2, and the diagnostics (a
# snapshot that cannot be written) do not end up in it.
mkdir -p "$work/closed-stderr"
touch "$work/closed-stderr/file"
run_program "closed standard error" 30 "$work/closed-stderr" \
  "$binary" --keys "$work/example.keys" --snapshots file/shots 2>&-
[[ $status == 0 ]] || fail "closed standard error: $ended"
cmp -s "$work/closed-stderr/KIMVEL0.TXT" "$golden" || fail "closed standard error: the report is not the golden one"

# --- Memory limits from too small to load the program up to enough for the export of the
# largest sweep, a megabyte at a time: the program either does not start (the loader's 127),
# ends early with one line and its report a prefix of the full one, or ends normally; never a
# crash. Somewhere before the first normal end the limit must be met by the program itself. The
# sanitizers reserve more address space than any of these limits.
make_reference_reports
cache="$(dirname "$binary")/CMakeCache.txt"
if ! grep -q "^ROTEVAL_SANITIZE:BOOL=ON" "$cache" 2>/dev/null; then
  printf '%s%s NN ' "$form_keys" "$report_key" >"$work/largest.keys"
  early_ends=0
  for limit in $(seq 4000 1000 100000); do
    name=memory-$limit
    in_dir "$name" 60 bash -c "ulimit -v $limit; exec '$binary' --keys '$work/largest.keys' --export figures"
    case $status in
      0) break ;;
      127) ;;
      1)
        expect "$name" 1 "roteval: out of memory"
        early_ends=$((early_ends + 1))
        report=$work/$name/KIMVEL0.TXT
        if [[ -f $report ]]; then
          size=$(stat -c %s "$report")
          cmp -s -n "$size" "$report" "$work/reference/KIMVEL0.TXT" ||
            fail "memory limit $limit: the report ($size bytes) is not a prefix of the full report"
        fi
        ;;
      *) fail "memory limit $limit KB: $ended ($(head -c 200 "$work/$name/err"))" ;;
    esac
  done
  ((status == 0)) || fail "memory: no limit up to 100 MB let the program end normally"
  ((early_ends > 0)) || fail "memory: no limit before the first normal end was met by the program itself"
fi

# --- A key file that cannot be read is a read error (1), not the end of the keys (2).
in_dir unreadable-keys 30 "$binary" --keys /proc/self/mem
expect unreadable-keys 1 "roteval: cannot read the key file '/proc/self/mem': Input/output error"

# --- An option holding a newline: one line, the newline escaped.
in_dir newline 30 "$binary" $'--bo\ngus'
expect newline 2 "roteval: unknown option '--bo\\ngus'; try 'roteval --help'"

# --- A text snapshot that cannot be written (a file-size limit) leaves the older file of its
# name as it was and no partial file; the run goes on (SIGXFSZ from the limit does not end it).
mkdir -p "$work/snapshot/shots"
echo older >"$work/snapshot/shots/0002.txt"
in_dir snapshot 30 bash -c "ulimit -f 1; exec '$binary' --keys '$work/example.keys' --snapshots shots"
[[ $status == 0 ]] || fail "snapshot: $ended, expected 0 (the 940-byte report fits)"
[[ $(cat "$work/snapshot/shots/0002.txt") == older ]] || fail "snapshot: the older 0002.txt was changed"
[[ -z $(find "$work/snapshot/shots" -name '*.part') ]] || fail "snapshot: a partial file was left"
[[ $(cat "$work/snapshot/err") =~ ^roteval:\ snapshot\ not\ written\ .*\;\ the\ run\ goes\ on$ ]] ||
  fail "snapshot: standard error holds '$(cat "$work/snapshot/err")'"

# --- An export directory that cannot be made says why (as root, for a user who may not).
run_as_user=()
if [[ $(id -u) == 0 ]]; then
  command -v setpriv >/dev/null && run_as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
if [[ $(id -u) != 0 || ${#run_as_user[@]} -gt 0 ]]; then
  mkdir -p "$work/export/locked"
  chmod 555 "$work/export/locked"
  chmod 777 "$work/export"
  chmod o+rx "$work"
  run_program export 30 "$work/export" "${run_as_user[@]}" "$binary" \
    --keys "$work/example.keys" --export locked/figures >/dev/null 2>"$work/export/err"
  expect export 0 "roteval: export: cannot create locked/figures: Permission denied"
fi

# --- An overflowing moment (Yo = 1e308, Zs = 32767) is Inf in the report, the CSV and the
# handout alike.
in_dir overflow 60 "$binary" --keys <(printf ' 0 1e308 -50 32767 30 2 10\rNO NN ') --export figures
[[ $status == 0 ]] || fail "overflow: $ended"
row=$(sed -n 9p "$work/overflow/KIMVEL0.TXT" | iconv -f CP437 -t UTF-8 | tr -d '\r')
[[ $row == "│ I (0, 0,  -20)│ Ri:(0, 0, 32767)32767 │ Mi:(  Inf, -6553,    30)   Inf" ]] ||
  fail "overflow: the report's first row is '$row'"
[[ $(sed -n 2p "$work/overflow/figures/KIMVEL0.csv" | tr -d '\r') == "-2,-20,Inf,-6553.400000000001,30,Inf,Inf" ]] ||
  fail "overflow: the CSV's first row is '$(sed -n 2p "$work/overflow/figures/KIMVEL0.csv")'"
grep -qi "inf" "$work/overflow/figures/KIMVEL0.html" || fail "overflow: the handout shows no Inf"
grep -q "inf" "$work/overflow/figures/KIMVEL0.csv" "$work/overflow/figures/KIMVEL0.html" &&
  fail "overflow: an 'inf' in lower case"

[[ $failures -eq 0 ]] || exit 1
echo "endings: all cases passed"
