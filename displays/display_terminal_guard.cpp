// Gives the terminal back as it was found on every way out, signals and crashes included.
// What the signal handlers touch is plain static data, and they call only async-signal-safe
// functions (write, tcsetattr, sigaction, raise).
#include "displays/display_terminal_guard.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

// Signals that ask the run to end: the waiting display ends it with status 128 + the number.
constexpr std::array endingSignals{SIGTERM, SIGHUP, SIGINT};
// Signals after which the program cannot go on: the terminal is mended, then the signal takes
// its course (a core dump, or the sanitizers' report).
constexpr std::array crashSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};

bool guarded = false;
int terminalFd = -1;
termios savedState{};
std::array<char, 256> restoreSequence{};
std::size_t restoreLength = 0;
std::array<int, 2> signalPipe{-1, -1};
volatile std::sig_atomic_t endingSignal = 0;
volatile std::sig_atomic_t resized = 0;
std::array<struct sigaction, NSIG> previousActions{};

void wakeWaitingDisplay() {
  const int savedErrno = errno;
  const char byte = 's';
  [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
  errno = savedErrno;
}

void onEndingSignal(int signalNumber) {
  if (endingSignal == 0) endingSignal = signalNumber;
  wakeWaitingDisplay();
}

void onResize(int) {
  resized = 1;
  wakeWaitingDisplay();
}

void putTerminalBack() {
  tcsetattr(terminalFd, TCSANOW, &savedState);
  std::size_t done = 0;
  while (done < restoreLength) {
    const ssize_t written =
        write(STDOUT_FILENO, restoreSequence.data() + done, restoreLength - done);
    if (written <= 0 && errno != EINTR) return;
    if (written > 0) done += static_cast<std::size_t>(written);
  }
}

void onCrash(int signalNumber) {
  putTerminalBack();
  sigaction(signalNumber, &previousActions[static_cast<std::size_t>(signalNumber)], nullptr);
  // Blocked until this handler returns; then the previous disposition takes it.
  raise(signalNumber);
}

void catchSignal(int signalNumber, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signalNumber, &action, &previousActions[static_cast<std::size_t>(signalNumber)]);
}

void restoreSignal(int signalNumber) {
  sigaction(signalNumber, &previousActions[static_cast<std::size_t>(signalNumber)], nullptr);
}

}  // namespace

bool guardTerminal(int fd, std::string& whyNot) {
  if (tcgetattr(fd, &savedState) != 0) {
    whyNot = std::string("cannot read the terminal's settings: ") + std::strerror(errno);
    return false;
  }
  if (pipe2(signalPipe.data(), O_NONBLOCK | O_CLOEXEC) != 0) {
    whyNot = std::string("cannot make a pipe for signals: ") + std::strerror(errno);
    return false;
  }
  terminalFd = fd;
  endingSignal = 0;
  resized = 0;
  restoreLength = 0;
  for (const int signalNumber : endingSignals) catchSignal(signalNumber, onEndingSignal);
  for (const int signalNumber : crashSignals) catchSignal(signalNumber, onCrash);
  catchSignal(SIGWINCH, onResize);
  guarded = true;
  return true;
}

void setTerminalRestoreSequence(std::string_view sequence) {
  restoreLength = std::min(sequence.size(), restoreSequence.size());
  std::copy_n(sequence.data(), restoreLength, restoreSequence.data());
}

void releaseTerminal() {
  if (!guarded) return;
  guarded = false;
  for (const int signalNumber : endingSignals) restoreSignal(signalNumber);
  for (const int signalNumber : crashSignals) restoreSignal(signalNumber);
  restoreSignal(SIGWINCH);
  tcsetattr(terminalFd, TCSANOW, &savedState);
  close(signalPipe[0]);
  close(signalPipe[1]);
  signalPipe = {-1, -1};
}

int terminalSignalFd() { return signalPipe[0]; }

void drainTerminalSignals() {
  std::array<char, 64> bytes{};
  while (read(signalPipe[0], bytes.data(), bytes.size()) > 0) {
  }
}

int terminalEndingSignal() { return endingSignal; }

bool takeTerminalResize() {
  if (resized == 0) return false;
  resized = 0;
  return true;
}
