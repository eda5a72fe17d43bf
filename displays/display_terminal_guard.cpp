// Gives the terminal back as it was found on every way out, signals and crashes included.
// What the signal handlers touch is plain static data, and they call only async-signal-safe
// functions (write, tcsetattr).
#include "displays/display_terminal_guard.h"

#include <fcntl.h>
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

void onResize(int) {
  const int savedErrno = errno;
  resized = 1;
  const char byte = 'r';
  [[maybe_unused]] const ssize_t written = write(resizePipe[1], &byte, 1);
  errno = savedErrno;
}

// A crash repair: the program is crashing or cannot unwind, the display will not undo its
// changes itself.
void putTerminalBack() {
  tcsetattr(terminalFd, TCSANOW, &savedState);
  writeAll(STDOUT_FILENO, std::string_view(restoreSequence.data(), restoreLength));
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
  struct sigaction action {};
  action.sa_handler = onResize;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &action, &previousResizeAction);
  addCrashRepair(putTerminalBack);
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
  removeCrashRepair(putTerminalBack);
  sigaction(SIGWINCH, &previousResizeAction, nullptr);
  tcsetattr(terminalFd, TCSANOW, &savedState);
  close(resizePipe[0]);
  close(resizePipe[1]);
  resizePipe = {-1, -1};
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
