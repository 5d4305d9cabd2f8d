/*
 * Checks the order in which an Event calls its handlers, how duplicates are removed, what happens
 * when a handler leaves during a Fire, and subscribing from several threads. Listener writes to a
 * shared list, so the numbers there show who was called and in what order.
 */
#include <gtest/gtest.h>

#include <thread>

#include "tests/support/fresh_process.h"

namespace busway {
namespace {

struct Listener {
  std::vector<int>* calls;
  int id;
  Event<int>* event = nullptr;
  // Listener 2 receiving 5 records 205.
  void OnValue(int v) { calls->push_back(id * 100 + v); }
  void Leave(int) {
    calls->push_back(id * 100);
    // Unsubscribes with a newly bound delegate, so delegates must compare equal by object and
    // method.
    event->Unsubscribe(Delegate<int>::Bind<&Listener::Leave>(this));
  }
};

TEST(EventTest, OrderDuplicatesAndRemovalOfTheLastOccurrence) {
  std::vector<int> calls;
  Event<int> e;
  e.Fire(1);  // nobody listening: nothing happens
  Listener a{&calls, 1}, b{&calls, 2};
  auto da = Delegate<int>::Bind<&Listener::OnValue>(&a);
  auto db = Delegate<int>::Bind<&Listener::OnValue>(&b);
  e.Subscribe(da);
  e.Subscribe(db);
  e.Subscribe(da);
  e.Fire(5);
  EXPECT_EQ(calls, (std::vector<int>{105, 205, 105}));
  calls.clear();
  // Of a, b, a the last goes, leaving a, b. Dropping the first would have given 206, 106.
  e.Unsubscribe(da);
  e.Fire(6);
  EXPECT_EQ(calls, (std::vector<int>{106, 206})) << "the last occurrence went";
  e.Unsubscribe(db);
  e.Unsubscribe(db);  // not present any more: no change
  EXPECT_EQ(e.size(), 1u);
  e.Unsubscribe(da);
  EXPECT_TRUE(e.empty());
}

TEST(EventTest, AHandlerLeavingDuringAFireIsCalledThenGone) {
  std::vector<int> calls;
  Event<int> e;
  Listener a{&calls, 1, &e}, b{&calls, 2, &e};
  e.Subscribe(Delegate<int>::Bind<&Listener::Leave>(&a));
  e.Subscribe(Delegate<int>::Bind<&Listener::Leave>(&b));
  e.Fire(0);
  EXPECT_EQ(calls, (std::vector<int>{100, 200})) << "b had not been reached and is still called";
  calls.clear();
  e.Fire(0);
  EXPECT_TRUE(calls.empty());
}

TEST(EventTest, ConcurrentSubscribersLoseNoHandler) {
  Event<int> e;
  constexpr int kThreads = 4, kEach = 500;
  std::vector<Listener> listeners;
  std::vector<int> sink;
  // Filled before the threads start, because a growing vector would move the listeners and leave
  // bound pointers dangling.
  for (int i = 0; i < kThreads * kEach; ++i) listeners.push_back({&sink, i});
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) e.Subscribe(Delegate<int>::Bind<&Listener::OnValue>(&listeners[t * kEach + i]));
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(e.size(), size_t{kThreads * kEach});
}

}  // namespace
}  // namespace busway
