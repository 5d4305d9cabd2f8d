/*
 * Checks that WorkerThread runs its tasks one at a time in the order posted, outlives a task that
 * throws, and drops its queue when stopped. Posting after a stop starts it again. The tests wait
 * through BackgroundWork, where dropped tasks must stop counting too, or WaitIdle would run into
 * its timeout.
 */
#include "sdk/worker/worker_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <stdexcept>
#include <vector>

#include "engine/core/main_thread.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {

class WorkerThreadTest : public testing::EngineTest {};

TEST_F(WorkerThreadTest, RunsTasksInOrderAndLivesThroughOneThatThrows) {
  WorkerThread worker("test worker");
  std::mutex mutex;
  std::vector<int> ran;
  auto note = [&](int i) {
    std::lock_guard lock(mutex);
    ran.push_back(i);
  };
  worker.Post([&] { note(1); });
  worker.Post([] { throw std::runtime_error("boom"); });
  worker.Post([&] { note(2); });
  worker.Post([&] { note(3); });
  ASSERT_TRUE(BackgroundWork::WaitIdle(10.0)) << "every task's background work ends, the thrown one's too";
  std::lock_guard lock(mutex);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(Logged("test worker: a task threw: boom"));
}

// A task that stops its own worker: what was queued behind it is dropped, and
// the thread it ran on must not come back for the tasks of the next start.
TEST_F(WorkerThreadTest, ATaskThatStopsItsWorkerDropsTheQueueAndTheNextStartRunsAlone) {
  WorkerThread worker("test worker");
  std::promise<void> queued, stopped;
  std::shared_future<void> allQueued = queued.get_future().share();
  std::atomic<int> dropped{0};
  // Holds the worker until the three tasks below are queued, so Stop is sure to find something to
  // drop. It is called on the worker's own thread, which cannot join itself.
  worker.Post([&, allQueued] {
    allQueued.wait();
    worker.Stop();
    stopped.set_value();
  });
  for (int i = 0; i < 3; ++i) worker.Post([&] { ++dropped; });
  queued.set_value();
  ASSERT_EQ(stopped.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
  ASSERT_TRUE(BackgroundWork::WaitIdle(10.0)) << "the dropped tasks are no longer waited for";

  std::mutex mutex;
  std::set<std::thread::id> threads;
  // Many short tasks give a leftover thread ample chance to take one, which would put a second id
  // in the set.
  for (int i = 0; i < 200; ++i) {
    worker.Post([&] {
      std::lock_guard lock(mutex);
      threads.insert(std::this_thread::get_id());
    });
  }
  ASSERT_TRUE(BackgroundWork::WaitIdle(10.0));
  worker.Stop();
  EXPECT_EQ(dropped, 0);
  EXPECT_EQ(threads.size(), 1u) << "one thread runs the tasks, in order";
}

}  // namespace
}  // namespace busway
