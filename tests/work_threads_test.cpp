// Work beside the caller's thread: chunks taken in their order whatever order they are made in,
// a failure stopping the work and coming back to the caller, and the ending signals left to the
// main thread.
#include "platform/work_threads.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// The later chunks made sooner than the earlier ones, so that they come out of order.
std::string slowFirstChunks(std::size_t chunk, std::size_t count) {
  std::this_thread::sleep_for(std::chrono::microseconds(50 * (count - chunk)));
  return std::to_string(chunk) + ";";
}

TEST(MakeChunksInOrder, TakesEveryChunkOnceInItsOrderOnAnyNumberOfThreads) {
  // clang-format off
  const struct { std::size_t count, threads; } cases[] = {
      {0, 0}, {0, 3}, {1, 0}, {1, 4}, {5, 0}, {5, 1}, {40, 3}, {40, 16},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " chunks, " << c.threads << " threads");
    std::string expected, taken;
    for (std::size_t i = 0; i < c.count; ++i) expected += std::to_string(i) + ";";
    const std::thread::id caller = std::this_thread::get_id();
    bool takenOnTheCaller = true;
    makeChunksInOrder(
        c.count, c.threads, [&](std::size_t chunk) { return slowFirstChunks(chunk, c.count); },
        [&](std::string& result) {
          takenOnTheCaller = takenOnTheCaller && std::this_thread::get_id() == caller;
          taken += result;
        });
    EXPECT_EQ(taken, expected);
    EXPECT_TRUE(takenOnTheCaller);
  }
}

TEST(MakeChunksInOrder, AFailureStopsTheWorkAndIsRethrownToTheCaller) {
  for (const std::size_t threads : {0, 3}) {
    SCOPED_TRACE(testing::Message() << threads << " threads");
    std::atomic<std::size_t> made{0};
    std::vector<std::string> taken;
    const auto failAtSeven = [&](std::size_t chunk) {
      if (chunk == 7) throw std::runtime_error("chunk 7");
      ++made;
      return std::to_string(chunk);
    };
    EXPECT_THROW(
        makeChunksInOrder(1000, threads, failAtSeven, [&](std::string& r) { taken.push_back(r); }),
        std::runtime_error);
    // What was taken came in order and stopped before the failed chunk; the making stopped soon.
    EXPECT_LE(taken.size(), 7u);
    for (std::size_t i = 0; i < taken.size(); ++i) EXPECT_EQ(taken[i], std::to_string(i));
    EXPECT_LT(made.load(), 100u);

    std::size_t takes = 0;
    const auto failAtThird = [&](std::string&) {
      if (++takes == 3) throw std::runtime_error("take 3");
    };
    EXPECT_THROW(
        makeChunksInOrder(
            1000, threads, [](std::size_t chunk) { return std::to_string(chunk); }, failAtThird),
        std::runtime_error);
    EXPECT_EQ(takes, 3u);
  }
}

// Whether `signal` is blocked in the calling thread.
bool blocked(int signal) {
  sigset_t mask;
  pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  return sigismember(&mask, signal) == 1;
}

TEST(WorkThreads, LeaveTheEndingSignalsToTheMainThreadAndTheCrashesToTheirOwn) {
  ASSERT_FALSE(blocked(SIGTERM));
  std::mutex mutex;
  std::vector<bool> endingBlocked, crashBlocked;
  const auto noteMask = [&] {
    const std::lock_guard lock(mutex);
    endingBlocked.push_back(blocked(SIGINT) && blocked(SIGTERM) && blocked(SIGHUP));
    crashBlocked.push_back(blocked(SIGSEGV) || blocked(SIGBUS) || blocked(SIGFPE));
  };
  makeChunksInOrder(
      8, 3,
      [&](std::size_t) {
        noteMask();
        return std::string();
      },
      [](std::string&) {});
  BackgroundTask task(noteMask);
  task.finish();
  ASSERT_EQ(endingBlocked.size(), 9u);
  for (std::size_t i = 0; i < endingBlocked.size(); ++i) {
    EXPECT_TRUE(endingBlocked[i]) << i;
    EXPECT_FALSE(crashBlocked[i]) << i;
  }
  // The caller's own mask is as it was.
  EXPECT_FALSE(blocked(SIGTERM));
}

TEST(BackgroundTask, RunsBesideTheCallerAndGivesBackWhatItThrew) {
  std::atomic<bool> release{false};
  std::atomic<bool> done{false};
  BackgroundTask task([&] {
    while (!release) std::this_thread::yield();
    done = true;
  });
  // The task waits for the caller: it cannot have been run on the caller's thread.
  release = true;
  task.finish();
  EXPECT_TRUE(done);

  BackgroundTask failing([] { throw std::runtime_error("task"); });
  EXPECT_THROW(failing.finish(), std::runtime_error);
  // A task never finished is waited for when it goes.
  {
    BackgroundTask abandoned([] { throw std::runtime_error("dropped"); });
  }
}

}  // namespace
