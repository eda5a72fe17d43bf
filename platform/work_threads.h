// Work on threads beside the caller's: a task done while the caller does another, and work cut
// into independent chunks, made on a few threads and handed back to the caller in their order,
// each as soon as it and those before it are made (a long table formatted a part at a time on
// several cores and written to its file in order).
//
// The threads block the ending signals (platform/ending_signals.h), so that those reach the
// main thread, whose blocked operations they interrupt; a crash signal goes to the thread that
// caused it, as ever. The web page's build starts no threads: there the work is done on the
// caller's thread (platform/work_threads_web.cpp).
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <thread>

// How many threads beside the caller's are worth starting for chunks: a few of the machine's
// cores, the caller's own left aside; 0 where the build starts none.
std::size_t chunkThreadCount();

// Makes chunks 0 to count − 1 with make(i), on `threads` threads of their own (none: each on
// the caller's thread, just before it is taken), and passes each result to take(result) on the
// caller's thread, in the order of i. Returns once every chunk is taken. A few chunks are made
// ahead of the one being taken, not all: the results held at once stay few. What make or take
// throws stops the making and is rethrown here once the threads have ended.
void makeChunksInOrder(std::size_t count, std::size_t threads,
                       const std::function<std::string(std::size_t chunk)>& make,
                       const std::function<void(std::string& result)>& take);

// A task started on a thread of its own (or, where there is none to start, done at once on the
// caller's), while the caller goes on with other work that shares nothing with it.
class BackgroundTask {
 public:
  explicit BackgroundTask(std::function<void()> task);
  BackgroundTask(const BackgroundTask&) = delete;
  BackgroundTask& operator=(const BackgroundTask&) = delete;
  // Waits for a task not finished (the caller is ending early); what it threw is dropped.
  ~BackgroundTask();
  // Waits for the task to end, and rethrows what it threw. Once only.
  void finish();

 private:
  std::function<void()> task_;
  std::exception_ptr failure_;
  std::thread thread_;
};
