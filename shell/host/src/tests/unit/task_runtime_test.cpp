#include "core/task_runtime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace kelbo {
namespace {

using namespace std::chrono_literals;

TEST(TaskRuntime, RunsTasksOffTheCallingThread) {
  std::promise<std::thread::id> ranOn;
  spawnTask([&ranOn] { ranOn.set_value(std::this_thread::get_id()); });
  auto result = ranOn.get_future();
  ASSERT_EQ(result.wait_for(5s), std::future_status::ready);
  EXPECT_NE(result.get(), std::this_thread::get_id());
}

// Blocking work never waits for a free thread: pieces that wait for one another all finish.
TEST(TaskRuntime, GivesEveryPieceOfBlockingWorkAThread) {
  constexpr int pieces = 32;
  // Shared with the threads, which outlive a failed test.
  struct Meeting {
    std::atomic<int> started = 0;
    std::atomic<int> finished = 0;
    std::promise<void> allStarted;
    std::shared_future<void> go = allStarted.get_future().share();
    std::promise<void> done;
  };
  const auto meeting = std::make_shared<Meeting>();
  auto done = meeting->done.get_future();
  for (int i = 0; i < pieces; ++i) {
    spawnBlocking([meeting] {
      if (++meeting->started == pieces) meeting->allStarted.set_value();
      meeting->go.wait();
      if (++meeting->finished == pieces) meeting->done.set_value();
    });
  }
  EXPECT_EQ(done.wait_for(10s), std::future_status::ready);
}

}  // namespace
}  // namespace kelbo
