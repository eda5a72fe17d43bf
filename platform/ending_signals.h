// The signals that end the run, caught once for the whole process at the start of main.
//
// Every signal whose default action ends the process is caught, SIGKILL and SIGSTOP aside:
// - the ending ones (SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
//   SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, ...) are only noted: the run ends through its own end
//   at the next safe point (a key wait, a point of the sweep, a blocked file operation), so that
//   the report is closed with its buffer written and the terminal is given back;
// - the crash ones (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS) cannot wait for
//   a safe point: the crash repairs run, one line is written, then the signal takes its course.
#pragma once

#include <signal.h>

#include <string_view>

// Installs the handlers; an ending signal ignored from the start (nohup, a background job of a
// script) stays ignored. A SIGXFSZ that the kernel sends the program for its own write beyond a
// file-size limit is left out: that write fails (EFBIG) and the failure is reported as such.
void catchEndingSignals();

// Every signal but those of a crash: what a thread of the program's own beside the main one
// blocks, so that the ending signals reach the main thread, whose blocked operations they
// interrupt, while a crash still reaches the thread that caused it.
sigset_t signalsBlockedBesideTheMainThread();

// The first ending signal that came, or 0.
int endingSignal();
// Readable from the first ending signal on (never emptied: the run is ending), for the poll()
// of a display that waits for a key; -1 before catchEndingSignals.
int endingSignalFd();

// Run inside the handler of every ending signal, once it is noted; async-signal-safe. One at a
// time (the terminal display's, which gives up a write that a signal cut); null for none.
using EndingSignalHook = void (*)();
void setEndingSignalHook(EndingSignalHook hook);

// What must be done when the program cannot unwind: give the terminal back, write the report's
// buffer. Async-signal-safe, and run at most once.
using CrashRepair = void (*)();
void addCrashRepair(CrashRepair repair);
void removeCrashRepair(CrashRepair repair);

// Ends the process at once, from a place that cannot unwind (the X library's handler of a lost
// connection): the crash repairs, then `line` on standard error, then _exit(status).
[[noreturn]] void endProcessAtOnce(int status, std::string_view line);
