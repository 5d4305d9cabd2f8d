// The engine core's per-frame costs, each beside its plain counterpart.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "bench/support/measured.h"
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
  {
    Measured measured(state);
    for (auto _ : state) World::Get().Frame();
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_WorldFrame_10kUpdateHooks);

// 10,000 small objects allocated one after the other, each called through a
// virtual update from a list of pointers in allocation order: the engine's
// own layout (a pointer list), written by hand. The last one is of a second kind: with a single kind in
// the whole program the compiler would turn the calls into an inlined add,
// which no game with more than one kind of object gets.
struct Updatable {
  virtual ~Updatable() = default;
  virtual void Update() = 0;
};
struct PlainSpinner : Updatable {
  float angle = 0.0f;
  void Update() override { angle += 0.5f; }
};
struct PlainBlinker : Updatable {
  int frames = 0;
  void Update() override { ++frames; }
};

void BM_CompactVirtualLoop_10k(benchmark::State& state) {
  std::vector<std::unique_ptr<Updatable>> list;
  list.reserve(10000);
  for (int i = 0; i < 9999; ++i) list.push_back(std::make_unique<PlainSpinner>());
  list.push_back(std::make_unique<PlainBlinker>());
  {
    Measured measured(state);
    for (auto _ : state) {
      for (auto& u : list) u->Update();
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_CompactVirtualLoop_10k);

// The anchor a game written without an engine would pick: the objects stored
// by value in one array per kind, updated in a plain loop (the compiler sees
// every call), the second kind in an array of its own.
void BM_ValueLoop_10k(benchmark::State& state) {
  struct Spin {
    float angle = 0.0f;
    void Update() { angle += 0.5f; }
  };
  struct Blink {
    int frames = 0;
    void Update() { ++frames; }
  };
  std::vector<Spin> spinners(9999);
  std::vector<Blink> blinkers(1);
  {
    Measured measured(state);
    for (auto _ : state) {
      for (Spin& s : spinners) s.Update();
      for (Blink& b : blinkers) b.Update();
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ValueLoop_10k);

// The same loop where the whole program has one kind of object: the compiler
// sees every call's target and inlines it. A floor, not an anchor: the engine's
// hooks always have many kinds.
struct SoleUpdatable {
  virtual ~SoleUpdatable() = default;
  virtual void Update() = 0;
};
struct SoleSpinner : SoleUpdatable {
  float angle = 0.0f;
  void Update() override { angle += 0.5f; }
};

void BM_CompactLoopOneKind_10k(benchmark::State& state) {
  std::vector<std::unique_ptr<SoleUpdatable>> list;
  list.reserve(10000);
  for (int i = 0; i < 10000; ++i) list.push_back(std::make_unique<SoleSpinner>());
  {
    Measured measured(state);
    for (auto _ : state) {
      for (auto& u : list) u->Update();
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_CompactLoopOneKind_10k);

void BM_WorldFrame_Empty(benchmark::State& state) {
  FreshWorld();
  {
    Measured measured(state);
    for (auto _ : state) World::Get().Frame();
  }
}
BENCHMARK(BM_WorldFrame_Empty);

void BM_WorldFrame_10kObjectsWithoutHooks(benchmark::State& state) {
  FreshWorld();
  for (int i = 0; i < 10000; ++i) GameObject::Create("Q")->AddComponent<Still>();
  World::Get().Frame();
  {
    Measured measured(state);
    for (auto _ : state) World::Get().Frame();
  }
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
  {
    Measured measured(state);
    for (auto _ : state) {
      t += 1.0 / 60.0;
      s.Step(t, t);
    }
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Routines_1kResumedPerStep);

// The anchor: a plain vector of std::function timers, each checked every
// step and re-armed when it fires: the same waits without coroutines.
struct FunctionTimers {
  struct Timer {
    double due;
    double period;
    std::function<void()> fire;
  };
  std::vector<Timer> timers;
  void Add(double due, double period, std::function<void()> fire) { timers.push_back({due, period, std::move(fire)}); }
  void Step(double now) {
    for (Timer& t : timers) {
      if (t.due > now) continue;
      t.fire();
      t.due = now + t.period;
    }
  }
};

void BM_FunctionTimers_1kFiredPerStep(benchmark::State& state) {
  int ticks = 0;
  FunctionTimers timers;
  for (int i = 0; i < 1000; ++i) timers.Add(1.0 / 120.0, 1.0 / 120.0, [&ticks] { ++ticks; });
  double t = 0.0;
  {
    Measured measured(state);
    for (auto _ : state) {
      t += 1.0 / 60.0;
      timers.Step(t);
    }
  }
  benchmark::DoNotOptimize(ticks);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FunctionTimers_1kFiredPerStep);

void BM_FunctionTimers_10kNotDue(benchmark::State& state) {
  int ticks = 0;
  FunctionTimers timers;
  for (int i = 0; i < 10000; ++i) timers.Add(1e6, 0.0, [&ticks] { ++ticks; });
  double t = 0.0;
  {
    Measured measured(state);
    for (auto _ : state) {
      t += 1.0 / 60.0;
      timers.Step(t);
    }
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
  {
    Measured measured(state);
    for (auto _ : state) {
      t += 1.0 / 60.0;
      s.Step(t, t);
    }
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
  {
    Measured measured(state);
    for (auto _ : state) {
      e.Fire(++g & 3);
      benchmark::ClobberMemory();
    }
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
  {
    Measured measured(state);
    for (auto _ : state) {
      int arg = ++g & 3;
      for (auto& h : handlers) h(arg);
      benchmark::ClobberMemory();
    }
  }
  benchmark::DoNotOptimize(r[0].sum);
}
BENCHMARK(BM_PlainHandlerVector_3Handlers);

}  // namespace
}  // namespace busway

BENCHMARK_MAIN();
