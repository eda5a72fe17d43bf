// The signals that end the run. What the handlers touch is plain static data, and they call
// only async-signal-safe functions (write, getpid, sigaction, raise, _exit).
#include "platform/ending_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>

#include "platform/file_descriptor.h"

namespace {

constexpr std::array crashSignals{SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};
// The other signals whose default action ends the process; the real-time ones are added apart.
constexpr std::array endingSignals{SIGHUP,  SIGINT,    SIGQUIT, SIGUSR1,   SIGUSR2,
                                   SIGPIPE, SIGALRM,   SIGTERM, SIGSTKFLT, SIGXCPU,
                                   SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,     SIGPWR};

volatile std::sig_atomic_t firstEndingSignal = 0;
std::array<int, 2> wakePipe{-1, -1};

constexpr std::size_t mostRepairs = 4;
std::array<std::atomic<CrashRepair>, mostRepairs> repairs{};
std::atomic<bool> repairsDone = false;
std::atomic<EndingSignalHook> endingSignalHook = nullptr;
std::array<struct sigaction, NSIG> previousActions{};

void runCrashRepairs() {
  if (repairsDone.exchange(true)) return;
  for (const auto& repair : repairs) {
    if (const CrashRepair run = repair.load(); run != nullptr) run();
  }
}

// "roteval: terminated by signal 11" without snprintf, which is not async-signal-safe.
void writeSignalLine(int signalNumber) {
  std::array<char, 48> line{};
  constexpr std::string_view opening = "roteval: terminated by signal ";
  std::size_t length = opening.copy(line.data(), opening.size());
  std::array<char, 4> digits{};
  std::size_t count = 0;
  for (int n = signalNumber; count == 0 || n > 0; n /= 10) digits[count++] = char('0' + n % 10);
  while (count > 0) line[length++] = digits[--count];
  line[length++] = '\n';
  writeAll(STDERR_FILENO, std::string_view(line.data(), length));
}

// The kernel sends SIGXFSZ as from the program itself when one of its writes passes the
// file-size limit; kill(1) sends it from another process.
bool fromOwnFileSizeLimit(int signalNumber, const siginfo_t* info) {
  return signalNumber == SIGXFSZ && info->si_code == SI_USER && info->si_pid == getpid();
}

void onEndingSignal(int signalNumber, siginfo_t* info, void*) {
  if (fromOwnFileSizeLimit(signalNumber, info)) return;
  const int savedErrno = errno;
  if (firstEndingSignal == 0) firstEndingSignal = signalNumber;
  if (const EndingSignalHook hook = endingSignalHook.load(); hook != nullptr) hook();
  const char byte = 's';
  [[maybe_unused]] const ssize_t written = ::write(wakePipe[1], &byte, 1);
  errno = savedErrno;
}

void onCrashSignal(int signalNumber, siginfo_t*, void*) {
  runCrashRepairs();
  writeSignalLine(signalNumber);
  // Blocked until this handler returns; then the disposition found at the start takes it (the
  // default action, or a sanitizer's report).
  sigaction(signalNumber, &previousActions[static_cast<std::size_t>(signalNumber)], nullptr);
  raise(signalNumber);
}

void catchSignal(int signalNumber, void (*handler)(int, siginfo_t*, void*)) {
  struct sigaction& previous = previousActions[static_cast<std::size_t>(signalNumber)];
  sigaction(signalNumber, nullptr, &previous);
  // A signal ignored from the start (nohup, a background job of a script) stays ignored.
  if (handler == onEndingSignal && previous.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_sigaction = handler;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocked open, read or write returns with EINTR and the run can end.
  action.sa_flags = SA_SIGINFO;
  sigaction(signalNumber, &action, nullptr);
}

}  // namespace

void catchEndingSignals() {
  if (wakePipe[0] >= 0) return;  // once: the dispositions found at the start are kept
  if (pipe2(wakePipe.data(), O_NONBLOCK | O_CLOEXEC) != 0) wakePipe = {-1, -1};
  for (const int signalNumber : endingSignals) catchSignal(signalNumber, onEndingSignal);
  for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) {
    catchSignal(signalNumber, onEndingSignal);
  }
  for (const int signalNumber : crashSignals) catchSignal(signalNumber, onCrashSignal);
}

sigset_t signalsBlockedBesideTheMainThread() {
  sigset_t blocked;
  sigfillset(&blocked);
  for (const int signalNumber : crashSignals) sigdelset(&blocked, signalNumber);
  return blocked;
}

int endingSignal() { return firstEndingSignal; }

int endingSignalFd() { return wakePipe[0]; }

void setEndingSignalHook(EndingSignalHook hook) { endingSignalHook.store(hook); }

void addCrashRepair(CrashRepair repair) {
  for (auto& slot : repairs) {
    CrashRepair empty = nullptr;
    if (slot.compare_exchange_strong(empty, repair)) return;
  }
}

void removeCrashRepair(CrashRepair repair) {
  for (auto& slot : repairs) {
    CrashRepair held = repair;
    slot.compare_exchange_strong(held, nullptr);
  }
}

void endProcessAtOnce(int status, std::string_view line) {
  runCrashRepairs();
  writeAll(STDERR_FILENO, line);
  writeAll(STDERR_FILENO, "\n");
  _exit(status);
}
