// Chunks made on threads of their own, taken in order on the caller's; a task on a thread of
// its own.
#include "platform/work_threads.h"

#include <signal.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/ending_signals.h"

namespace {

// Four make the largest sweep's table in about a third of the time of one; more gave no less on
// a machine shared with other work, their page faults waiting on one another's page tables.
constexpr std::size_t mostThreads = 4;

// What the threads and the caller share, under its mutex.
class ChunkQueue {
 public:
  ChunkQueue(std::size_t count, std::size_t ahead) : results_(count), ahead_(ahead) {}

  // The next chunk for a thread to make, once it is near enough to the one being taken; none
  // when every chunk is begun or the work has stopped.
  std::optional<std::size_t> nextToMake() {
    std::unique_lock lock(mutex_);
    roomToMake_.wait(lock, [&] { return stopped_ || begun_ >= results_.size() || nearTaking(); });
    if (stopped_ || begun_ >= results_.size()) return std::nullopt;
    return begun_++;
  }
  void made(std::size_t chunk, std::string result) {
    const std::lock_guard lock(mutex_);
    results_[chunk] = std::move(result);
    madeOne_.notify_all();
  }
  // The result of `chunk` once made, or none when the work has stopped.
  std::optional<std::string> awaitResult(std::size_t chunk) {
    std::unique_lock lock(mutex_);
    madeOne_.wait(lock, [&] { return stopped_ || results_[chunk].has_value(); });
    if (stopped_) return std::nullopt;
    std::optional<std::string> result = std::move(results_[chunk]);
    results_[chunk].reset();
    taken_ = chunk + 1;
    roomToMake_.notify_all();
    return result;
  }
  // Stops the making; the first failure given is kept.
  void stop(std::exception_ptr failure = nullptr) {
    const std::lock_guard lock(mutex_);
    if (failure_ == nullptr) failure_ = failure;
    stopped_ = true;
    roomToMake_.notify_all();
    madeOne_.notify_all();
  }
  std::exception_ptr failure() {
    const std::lock_guard lock(mutex_);
    return failure_;
  }

 private:
  bool nearTaking() const { return begun_ < taken_ + ahead_; }

  std::mutex mutex_;
  std::condition_variable roomToMake_, madeOne_;
  std::vector<std::optional<std::string>> results_;
  std::size_t ahead_;
  std::size_t begun_ = 0;
  std::size_t taken_ = 0;
  bool stopped_ = false;
  std::exception_ptr failure_;
};

// Starts `work` on a new thread that blocks the ending signals (a new thread takes the mask of
// the one that starts it). Throws std::system_error when no thread can start.
std::thread startBlockingEndingSignals(std::function<void()> work) {
  const sigset_t blocked = signalsBlockedBesideTheMainThread();
  sigset_t previous;
  pthread_sigmask(SIG_SETMASK, &blocked, &previous);
  struct MaskBack {
    const sigset_t& previous;
    ~MaskBack() { pthread_sigmask(SIG_SETMASK, &previous, nullptr); }
  } maskBack{previous};
  return std::thread(std::move(work));
}

void makeChunks(ChunkQueue& queue, const std::function<std::string(std::size_t)>& make) {
  try {
    while (const std::optional<std::size_t> chunk = queue.nextToMake())
      queue.made(*chunk, make(*chunk));
  } catch (...) {
    queue.stop(std::current_exception());
  }
}

// The threads that make the chunks, joined when the work ends, however it ends.
class ChunkThreads {
 public:
  ChunkThreads(std::size_t threads, ChunkQueue& queue,
               const std::function<std::string(std::size_t)>& make)
      : queue_(queue) {
    try {
      for (std::size_t i = 0; i < threads; ++i) {
        threads_.push_back(
            startBlockingEndingSignals([&queue, &make] { makeChunks(queue, make); }));
      }
    } catch (const std::system_error&) {
      // The threads already started do the work; with none, the caller's thread does it.
    }
  }
  ChunkThreads(const ChunkThreads&) = delete;
  ChunkThreads& operator=(const ChunkThreads&) = delete;
  ~ChunkThreads() {
    queue_.stop();
    for (std::thread& t : threads_) t.join();
  }
  bool any() const { return !threads_.empty(); }

 private:
  ChunkQueue& queue_;
  std::vector<std::thread> threads_;
};

}  // namespace

std::size_t chunkThreadCount() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores <= 1 ? 0 : std::min<std::size_t>(cores - 1, mostThreads);
}

void makeChunksInOrder(std::size_t count, std::size_t threads,
                       const std::function<std::string(std::size_t chunk)>& make,
                       const std::function<void(std::string& result)>& take) {
  ChunkQueue queue(count, 2 * threads + 1);
  {
    ChunkThreads makers(std::min(threads, count), queue, make);
    for (std::size_t chunk = 0; chunk < count && makers.any(); ++chunk) {
      std::optional<std::string> result = queue.awaitResult(chunk);
      if (!result) break;
      take(*result);
    }
    if (makers.any()) {
      if (const std::exception_ptr failure = queue.failure()) std::rethrow_exception(failure);
      return;
    }
  }
  for (std::size_t chunk = 0; chunk < count; ++chunk) {
    std::string result = make(chunk);
    take(result);
  }
}

BackgroundTask::BackgroundTask(std::function<void()> task) : task_(std::move(task)) {
  const auto run = [this] {
    try {
      task_();
    } catch (...) {
      failure_ = std::current_exception();
    }
  };
  try {
    thread_ = startBlockingEndingSignals(run);
  } catch (const std::system_error&) {
    run();  // no thread to be had: the task is done now
  }
}

BackgroundTask::~BackgroundTask() {
  if (thread_.joinable()) thread_.join();
}

void BackgroundTask::finish() {
  if (thread_.joinable()) thread_.join();
  if (failure_ != nullptr) std::rethrow_exception(std::exchange(failure_, nullptr));
}
