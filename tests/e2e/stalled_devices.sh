#!/usr/bin/env bash
# A report written to a pseudo-terminal that nobody reads holds the run only until a signal that
# ends it: each of TERM, INT, HUP and USR1 ends the run within a second, with the usual status,
# and what reached the device is the start of the report. Arguments: the binary, the source
# directory.
set -uo pipefail
source "$(dirname "$0")/lib/common.sh"
command -v python3 >/dev/null || { echo "skipped: python3 is missing"; exit 77; }

# The largest sweep, with its report: some 4.9 MB, far more than a pseudo-terminal holds.
printf ' 0\r0\r-50\r40\r30\r32767\r1\rNO NN ' >"$work/keys"
mkdir "$work/reference"
run_program "the reference run" 30 "$work/reference" "$binary" --keys ../keys >/dev/null 2>&1
[ "$status" = 0 ] || fail "the reference run: $ended"

python3 - "$binary" "$work" <<'PY' || fail "see above"
import os, pty, signal, subprocess, sys, time, tty

binary, work = sys.argv[1], sys.argv[2]
reference = open(f"{work}/reference/KIMVEL0.TXT", "rb").read()
for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGUSR1):
    run = f"{work}/{number.name}"
    os.mkdir(run)
    master, device = pty.openpty()
    tty.setraw(device)  # the bytes as written, no CR added
    os.symlink(os.ttyname(device), f"{run}/KIMVEL0.TXT")
    program = subprocess.Popen([binary, "--keys", f"{work}/keys"], cwd=run,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    time.sleep(1.0)  # the device is full long before: the report's write waits
    assert program.poll() is None, f"{number.name}: the run ended before the signal"
    program.send_signal(number)
    sent = time.monotonic()
    try:
        program.wait(timeout=10)
    except subprocess.TimeoutExpired:
        program.kill()
        program.wait()
        raise AssertionError(f"{number.name}: the run did not end")
    took = time.monotonic() - sent
    assert took < 1.0, f"{number.name}: the run took {took:.2f} s to end"
    assert program.returncode == 128 + number, \
        f"{number.name}: status {program.returncode}: {program.stderr.read()!r}"
    os.set_blocking(master, False)
    reached = b""
    try:
        while chunk := os.read(master, 65536):
            reached += chunk
    except BlockingIOError:
        pass
    assert reached and reference.startswith(reached), \
        f"{number.name}: the {len(reached)} bytes that reached the device are not the report's start"
    os.close(master)
    os.close(device)
    print(f"{number.name}: ended in {took:.2f} s, {len(reached)} bytes of the report kept")
PY

[ "$failures" = 0 ] && echo "stalled devices: every ending signal ends the run within a second"
[ "$failures" = 0 ]
