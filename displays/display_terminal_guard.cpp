// Gives the terminal back as it was found on every way out, signals and crashes included.
// What the signal handlers touch is plain static data, and they call only async-signal-safe
// functions (write, tcsetattr, dup, dup2, close).
#include "displays/display_terminal_guard.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/ending_signals.h"
#include "platform/file_descriptor.h"

namespace {

bool guarded = false;
int terminalFd = -1;
termios savedState{};
std::array<char, 256> restoreSequence{};
std::size_t restoreLength = 0;
std::array<int, 2> resizePipe{-1, -1};
volatile std::sig_atomic_t resized = 0;
struct sigaction previousResizeAction {};
struct sigaction previousContinueAction {};
// A descriptor that refuses writes (EBADF), put in the place of standard output to give it up,
// and the terminal's own standard output kept meanwhile.
int refusingOutput = -1;
volatile std::sig_atomic_t savedOutput = -1;
volatile std::sig_atomic_t outputInProgress = 0;

void onResize(int) {
  const int savedErrno = errno;
  resized = 1;
  const char byte = 'r';
  [[maybe_unused]] const ssize_t written = write(resizePipe[1], &byte, 1);
  errno = savedErrno;
}

void giveUpOutput() {
  if (savedOutput >= 0 || refusingOutput < 0) return;
  savedOutput = dup(STDOUT_FILENO);
  if (savedOutput >= 0) dup2(refusingOutput, STDOUT_FILENO);
}

// The ending signals' hook: a signal that cut an output gives it up.
void onEndingSignalDuringOutput() {
  if (outputInProgress != 0) giveUpOutput();
}

void takeOutputBack() {
  if (savedOutput < 0) return;
  dup2(savedOutput, STDOUT_FILENO);
  close(savedOutput);
  savedOutput = -1;
}

// A crash repair: the program is crashing or cannot unwind, the display will not undo its
// changes itself.
void putTerminalBack() {
  tcsetattr(terminalFd, TCSANOW, &savedState);
  takeOutputBack();
  writeAll(STDOUT_FILENO, std::string_view(restoreSequence.data(), restoreLength));
}

// Whether the terminal takes bytes within a moment.
bool terminalTakesBytes() {
  constexpr int waitMilliseconds = 250;
  pollfd terminal{STDOUT_FILENO, POLLOUT, 0};
  return poll(&terminal, 1, waitMilliseconds) > 0 && (terminal.revents & POLLOUT) != 0;
}

}  // namespace

bool guardTerminal(int fd, std::string& whyNot) {
  if (tcgetattr(fd, &savedState) != 0) {
    whyNot = std::string("cannot read the terminal's settings: ") + std::strerror(errno);
    return false;
  }
  if (pipe2(resizePipe.data(), O_NONBLOCK | O_CLOEXEC) != 0) {
    whyNot = std::string("cannot make a pipe for resizes: ") + std::strerror(errno);
    return false;
  }
  terminalFd = fd;
  resized = 0;
  restoreLength = 0;
  refusingOutput = open("/dev/null", O_RDONLY | O_CLOEXEC);
  struct sigaction action {};
  action.sa_handler = onResize;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &action, &previousResizeAction);
  sigaction(SIGCONT, &action, &previousContinueAction);
  addCrashRepair(putTerminalBack);
  setEndingSignalHook(onEndingSignalDuringOutput);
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
  setEndingSignalHook(nullptr);
  removeCrashRepair(putTerminalBack);
  sigaction(SIGWINCH, &previousResizeAction, nullptr);
  sigaction(SIGCONT, &previousContinueAction, nullptr);
  tcsetattr(terminalFd, TCSANOW, &savedState);
  // ncurses could not undo its changes to a terminal given up: the restore sequence does.
  if (savedOutput >= 0) {
    takeOutputBack();
    writeAll(STDOUT_FILENO, std::string_view(restoreSequence.data(), restoreLength));
  }
  close(refusingOutput);
  refusingOutput = -1;
  close(resizePipe[0]);
  close(resizePipe[1]);
  resizePipe = {-1, -1};
}

void beginTerminalOutput() { outputInProgress = 1; }

void endTerminalOutput() { outputInProgress = 0; }

bool terminalOutputGivenUp() {
  if (savedOutput < 0 && endingSignal() != 0 && !terminalTakesBytes()) giveUpOutput();
  return savedOutput >= 0;
}

int terminalResizeFd() { return resizePipe[0]; }

bool takeTerminalResize() {
  if (resized == 0) return false;
  resized = 0;
  std::array<char, 64> bytes{};
  while (read(resizePipe[0], bytes.data(), bytes.size()) > 0) {
  }
  return true;
}
