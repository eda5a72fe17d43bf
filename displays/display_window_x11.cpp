// The window's X connection: the X library's two error handlers, replaced.
#include "displays/display_window_x11.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>

#include "platform/ending_signals.h"

namespace {

// 129, as the hang-up that a lost terminal gives.
constexpr int displayLostStatus = 129;
std::atomic<int> wakeDescriptor = -1;
std::array<char, 160> failure{};
std::atomic<bool> failed = false;

// Called by the X library when the connection broke; it must not return (the library would
// exit), and the stack below it cannot unwind through the library's C frames.
int onBrokenConnection(Display*) {
  endProcessAtOnce(displayLostStatus, "roteval: display lost: X connection broken");
}

// A request that failed: the first one is kept; the wait for a key answers keyDisplayLost.
int onRequestError(Display* display, XErrorEvent* error) {
  if (!failed.load()) {
    std::array<char, 96> text{};
    XGetErrorText(display, error->error_code, text.data(), static_cast<int>(text.size()));
    std::snprintf(failure.data(), failure.size(), "X error %s (request %d)", text.data(),
                  static_cast<int>(error->request_code));
    failed.store(true);
    const char byte = 'x';
    if (const int wake = wakeDescriptor.load(); wake >= 0) {
      [[maybe_unused]] const ssize_t written = ::write(wake, &byte, 1);
    }
  }
  return 0;
}

}  // namespace

void catchX11Errors(int wakeFd) {
  wakeDescriptor.store(wakeFd);
  failed.store(false);
  XSetIOErrorHandler(onBrokenConnection);
  XSetErrorHandler(onRequestError);
}

std::string x11Failure() { return failed.load() ? std::string(failure.data()) : std::string(); }
