// The web page's work on the caller's thread: its build starts no threads, so each chunk is
// made just before it is taken, and a background task is done at once.
#include "platform/work_threads.h"

#include <utility>

std::size_t chunkThreadCount() { return 0; }

void makeChunksInOrder(std::size_t count, std::size_t /*threads*/,
                       const std::function<std::string(std::size_t chunk)>& make,
                       const std::function<void(std::string& result)>& take) {
  for (std::size_t chunk = 0; chunk < count; ++chunk) {
    std::string result = make(chunk);
    take(result);
  }
}

BackgroundTask::BackgroundTask(std::function<void()> task) : task_(std::move(task)) {
  try {
    task_();
  } catch (...) {
    failure_ = std::current_exception();
  }
}

BackgroundTask::~BackgroundTask() = default;

void BackgroundTask::finish() {
  if (failure_ != nullptr) std::rethrow_exception(std::exchange(failure_, nullptr));
}
