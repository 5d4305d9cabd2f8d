// The engine core's per-frame costs, each beside its plain counterpart.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <queue>
#include <vector>

#include "engine/core/core.h"

namespace busway {
namespace {

struct Spinner : Component {
  float angle = 0.0f;
  void Update() override { angle += 0.5f; }
};
struct Still : Component {};

void FreshWorld() {
  World::Reset();
  SceneManager::Register(0, "Bench", [](Scene&) {});
  SceneManager::LoadScene(0);
  World::Get().Frame();
}

void BM_WorldFrame_10kUpdateHooks(benchmark::State& state) {
  FreshWorld();
  for (int i = 0; i < 10000; ++i) GameObject::Create("S")->AddComponent<Spinner>();
  World::Get().Frame();
  for (auto _ : state) World::Get().Frame();
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_WorldFrame_10kUpdateHooks);

// The same 10,000 components, called through a hand-written loop of virtual calls.
void BM_PlainVirtualLoop_10kSameComponents(benchmark::State& state) {
  FreshWorld();
  std::vector<Component*> list;
  for (int i = 0; i < 10000; ++i) list.push_back(GameObject::Create("S")->AddComponent<Spinner>());
  for (auto _ : state) {
    for (Component* c : list) c->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_PlainVirtualLoop_10kSameComponents);

void BM_WorldFrame_Empty(benchmark::State& state) {
  FreshWorld();
  for (auto _ : state) World::Get().Frame();
}
BENCHMARK(BM_WorldFrame_Empty);

void BM_WorldFrame_10kObjectsWithoutHooks(benchmark::State& state) {
  FreshWorld();
  for (int i = 0; i < 10000; ++i) GameObject::Create("Q")->AddComponent<Still>();
  World::Get().Frame();
  for (auto _ : state) World::Get().Frame();
}
BENCHMARK(BM_WorldFrame_10kObjectsWithoutHooks);

// 1,000 routines, each waking every frame (a scaled wait of one frame step).
struct Ticker : Component {
  int ticks = 0;
  Routine Tick() {
    for (;;) {
      co_await WaitForSeconds{1.0 / 120.0};
      ++ticks;
    }
  }
};

void BM_Routines_1kResumedPerStep(benchmark::State& state) {
  FreshWorld();
  auto* host = GameObject::Create("Host")->AddComponent<Ticker>();
  for (int i = 0; i < 1000; ++i) host->StartCoroutine(host->Tick());
  RoutineScheduler& s = World::Get().routines();
  double t = 0.0;
  for (auto _ : state) {
    t += 1.0 / 60.0;
    s.Step(t, t);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Routines_1kResumedPerStep);

// The plain counterpart: a timer queue of std::function callbacks ordered by due
// time, each re-armed when it fires: the same bookkeeping without coroutines.
struct FunctionTimers {
  struct Timer {
    double due;
    uint64_t order;
    std::function<void()> fire;
    bool operator>(const Timer& o) const { return due != o.due ? due > o.due : order > o.order; }
  };
  std::priority_queue<Timer, std::vector<Timer>, std::greater<Timer>> queue;
  uint64_t order = 0;
  void Add(double due, std::function<void()> fire) { queue.push({due, order++, std::move(fire)}); }
  void Step(double now, double period) {
    while (!queue.empty() && queue.top().due <= now) {
      Timer t = queue.top();
      queue.pop();
      t.fire();
      if (period > 0) Add(now + period, std::move(t.fire));
    }
  }
};

void BM_FunctionTimers_1kFiredPerStep(benchmark::State& state) {
  int ticks = 0;
  FunctionTimers timers;
  for (int i = 0; i < 1000; ++i) timers.Add(1.0 / 120.0, [&ticks] { ++ticks; });
  double t = 0.0;
  for (auto _ : state) {
    t += 1.0 / 60.0;
    timers.Step(t, 1.0 / 120.0);
  }
  benchmark::DoNotOptimize(ticks);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FunctionTimers_1kFiredPerStep);

void BM_FunctionTimers_10kNotDue(benchmark::State& state) {
  int ticks = 0;
  FunctionTimers timers;
  for (int i = 0; i < 10000; ++i) timers.Add(1e6, [&ticks] { ++ticks; });
  double t = 0.0;
  for (auto _ : state) {
    t += 1.0 / 60.0;
    timers.Step(t, 0);
  }
  benchmark::DoNotOptimize(ticks);
}
BENCHMARK(BM_FunctionTimers_10kNotDue);

// 10,000 routines none of which is due: the step should not visit them.
struct Sleeper : Component {
  Routine Sleep() { co_await WaitForSeconds{1e6}; }
};

void BM_Routines_10kNotDue(benchmark::State& state) {
  FreshWorld();
  auto* host = GameObject::Create("Host")->AddComponent<Sleeper>();
  for (int i = 0; i < 10000; ++i) host->StartCoroutine(host->Sleep());
  RoutineScheduler& s = World::Get().routines();
  double t = 0.0;
  for (auto _ : state) {
    t += 1.0 / 60.0;
    s.Step(t, t);
  }
}
BENCHMARK(BM_Routines_10kNotDue);

struct Receiver {
  int sum = 0;
  void OnGear(int g) { sum += g; }
};

void BM_HubEvent_3Handlers(benchmark::State& state) {
  Event<int> e;
  Receiver r[3];
  for (auto& x : r) e.Subscribe(Delegate<int>::Bind<&Receiver::OnGear>(&x));
  int g = 0;
  for (auto _ : state) {
    e.Fire(++g & 3);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(r[0].sum);
  e.Clear();
  EventReclaimer::Collect();
}
BENCHMARK(BM_HubEvent_3Handlers);

void BM_PlainHandlerVector_3Handlers(benchmark::State& state) {
  Receiver r[3];
  std::vector<std::function<void(int)>> handlers;
  for (auto& x : r) handlers.push_back([&x](int v) { x.OnGear(v); });
  int g = 0;
  for (auto _ : state) {
    int arg = ++g & 3;
    for (auto& h : handlers) h(arg);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(r[0].sum);
}
BENCHMARK(BM_PlainHandlerVector_3Handlers);

}  // namespace
}  // namespace busway

BENCHMARK_MAIN();
