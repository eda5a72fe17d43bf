"""The terminal display on a pseudo-terminal of our own, stopped, then stalled.

terminal_stops.py BINARY WORK
- Stopped at a drawing (SIGSTOP: a process group of its own, as here, is not stopped by
  SIGTSTP), then continued (SIGCONT): the picture is sent again at once, with no key.
- A terminal that nobody reads any more while the display writes to it: each of TERM, INT, HUP
  and USR1 ends the run within a second with its status, and the terminal's settings are as
  they were found.
Prints what fails and exits 1 on a failure.
"""
import fcntl
import os
import re
import select
import signal
import struct
import subprocess
import sys
import termios
import time

COLUMNS, ROWS, CELL_WIDTH, CELL_HEIGHT = 100, 32, 16, 32
# A sixel terminal that takes pictures of twice the screen: the drawing then fills more than the
# pseudo-terminal holds.
SIXEL_ANSWER = b"\x1b[?2;0;2000;2000S\x1b[?62;4;22c"
KEYS_TO_DRAWING = b" 0 0 -50 40 30 5 10\rnn"
SIXEL = re.compile(rb"\x1bP[0-9;]*q.*?\x1b\\", re.S)
failures = []


class Run:
    """The binary's terminal display on a new pseudo-terminal."""

    def __init__(self, binary, work):
        self.leader, self.follower = os.openpty()
        fcntl.ioctl(self.follower, termios.TIOCSWINSZ,
                    struct.pack("HHHH", ROWS, COLUMNS, COLUMNS * CELL_WIDTH, ROWS * CELL_HEIGHT))
        self.settings = termios.tcgetattr(self.follower)
        env = dict(os.environ, TERM="xterm-256color", LC_ALL="C.UTF-8")
        for name in ("KITTY_WINDOW_ID", "TERM_PROGRAM", "VTE_VERSION", "TMUX", "COLORTERM"):
            env.pop(name, None)
        self.process = subprocess.Popen(
            [binary, "--display=terminal"], stdin=self.follower, stdout=self.follower,
            stderr=self.follower, env=env, cwd=work, start_new_session=True,
            preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        self.output = bytearray()

    def read_for(self, seconds, until=lambda output: False):
        """Reads what the display writes for `seconds`, or until `until` holds."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline and not until(self.output):
            if select.select([self.leader], [], [], 0.05)[0]:
                try:
                    self.output += os.read(self.leader, 1 << 16)
                except OSError:
                    return

    def quiet(self, seconds=0.5, longest=30):
        """Reads until the display has written nothing for `seconds`: it waits for a key."""
        deadline = time.monotonic() + longest
        while time.monotonic() < deadline:
            before = len(self.output)
            self.read_for(seconds)
            if len(self.output) == before:
                return

    def to_title(self):
        self.read_for(10, lambda output: b"\x1b[c" in output)
        os.write(self.leader, SIXEL_ANSWER)
        self.quiet()

    def pictures(self):
        return len(SIXEL.findall(self.output))

    def end(self, timeout):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            return None

    def close(self):
        for descriptor in (self.leader, self.follower):
            os.close(descriptor)


def stopped_and_continued(binary, work):
    run = Run(binary, work)
    run.to_title()
    os.write(run.leader, KEYS_TO_DRAWING)
    run.read_for(30, lambda output: SIXEL.search(output) is not None)
    run.quiet()
    shown = run.pictures()
    run.process.send_signal(signal.SIGSTOP)
    time.sleep(0.5)
    state = open(f"/proc/{run.process.pid}/stat").read().rsplit(")", 1)[1].split()[0]
    if state != "T":
        failures.append(f"SIGSTOP: the run is in state {state}, not stopped")
    run.process.send_signal(signal.SIGCONT)
    run.read_for(2, lambda output: len(SIXEL.findall(output)) > shown)
    if run.pictures() <= shown:
        failures.append("SIGCONT: the drawing was not sent again")
    os.write(run.leader, b" nn ")
    run.quiet()
    status = run.end(10)
    if status != 0:
        failures.append(f"after SIGCONT: the run ended with status {status}")
    run.close()


def stalled(binary, work, number):
    run = Run(binary, work)
    run.to_title()
    os.write(run.leader, KEYS_TO_DRAWING)  # then nothing more is read
    time.sleep(1.5)
    if run.process.poll() is not None:
        failures.append(f"{number.name}: the run ended before the signal")
        return
    # The drawing does not fit in what the terminal holds: its write waits for a reader.
    waits_in = open(f"/proc/{run.process.pid}/syscall").read().split()[0]
    if waits_in != "1":
        failures.append(f"{number.name}: the display waits in system call {waits_in}, not write")
    run.process.send_signal(number)
    sent = time.monotonic()
    status = run.end(10)
    took = time.monotonic() - sent
    if status is None:
        failures.append(f"{number.name}: the run did not end")
    elif status != 128 + number:
        failures.append(f"{number.name}: the run ended with status {status}")
    elif took >= 1.0:
        failures.append(f"{number.name}: the run took {took:.2f} s to end")
    if termios.tcgetattr(run.follower) != run.settings:
        failures.append(f"{number.name}: the terminal's settings were not given back")
    run.close()
    print(f"{number.name} on a stalled terminal: status {status} in {took:.2f} s")


def main():
    binary, work = sys.argv[1], sys.argv[2]
    stopped_and_continued(binary, work)
    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGUSR1):
        stalled(binary, work, number)
    for failure in failures:
        print("FAIL: " + failure)
    sys.exit(1 if failures else 0)


main()
