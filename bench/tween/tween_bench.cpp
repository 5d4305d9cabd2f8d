// 10,000 tweens of one float and of three floats, eased OutQuad, advanced one
// 60 Hz frame per iteration: our tween step against libtweeny stepping the
// same tweens and writing the same values. Both sides time the stepping alone:
// ours calls the tween step directly rather than a whole engine frame, whose
// fixed cost tweeny has no share of (EmptyFrame shows what that leaves out).

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <vector>

#include "bench/support/measured.h"
#include "engine/tween/tweens.h"

namespace busway {
namespace {

constexpr int kTweens = 10000;
constexpr float kSeconds = 60.0f;             // long enough never to end...
constexpr int kFramesPerRun = 3000;           // ...within one run of frames
constexpr uint16_t kTweenyTicks = 60000;      // tweeny counts its time in ms
constexpr int32_t kTweenyStep = 16;

void OursFloat(benchmark::State& state) {
  World::Reset();
  std::vector<float> values(kTweens, 0.0f);
  for (float& v : values) {
    Tweens::To<float>([&v] { return v; }, [&v](float n) { v = n; }, 1.0f, kSeconds)
        .SetLoops(-1, LoopType::Yoyo);
  }
  World::Get().Frame();  // takes the start values; the clock now steps 1/60 s
  TweenSystem& tweens = World::Get().System<TweenSystem>();
  {
    Measured measured(state);
    for (auto _ : state) {
      tweens.Tweens();
      benchmark::DoNotOptimize(values.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
  World::Reset();
}

void OursThreeFloats(benchmark::State& state) {
  World::Reset();
  std::vector<Vector3> values(kTweens);
  for (Vector3& v : values) {
    Tweens::To<Vector3>([&v] { return v; }, [&v](const Vector3& n) { v = n; }, Vector3{1, 2, 3}, kSeconds)
        .SetLoops(-1, LoopType::Yoyo);
  }
  World::Get().Frame();  // takes the start values; the clock now steps 1/60 s
  TweenSystem& tweens = World::Get().System<TweenSystem>();
  {
    Measured measured(state);
    for (auto _ : state) {
      tweens.Tweens();
      benchmark::DoNotOptimize(values.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
  World::Reset();
}

void EmptyFrame(benchmark::State& state) {
  World::Reset();
  World::Get().Frame();
  {
    Measured measured(state);
    for (auto _ : state) World::Get().Frame(1.0 / 60.0);
  }
  World::Reset();
}

template <class Tween, class Write>
void RunTweeny(benchmark::State& state, std::vector<Tween>& tweens, Write write) {
  int frames = 0;
  {
    Measured measured(state);
    for (auto _ : state) {
      for (size_t i = 0; i < tweens.size(); ++i) write(i, tweens[i].step(kTweenyStep));
      if (++frames == kFramesPerRun) {
        // tweeny has no loops: rewind by hand, off the clock.
        state.PauseTiming();
        for (auto& t : tweens) t.seek(0.0f, true);
        frames = 0;
        state.ResumeTiming();
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
}

void TweenyFloat(benchmark::State& state) {
  std::vector<tweeny::tween<float>> tweens;
  std::vector<float> values(kTweens, 0.0f);
  for (int i = 0; i < kTweens; ++i) {
    tweens.push_back(tweeny::from(0.0f).to(1.0f).during(kTweenyTicks).via(tweeny::easing::quadraticOut));
  }
  RunTweeny(state, tweens, [&](size_t i, float v) { values[i] = v; });
  benchmark::DoNotOptimize(values.data());
}

void TweenyThreeFloats(benchmark::State& state) {
  std::vector<tweeny::tween<float, float, float>> tweens;
  std::vector<Vector3> values(kTweens);
  for (int i = 0; i < kTweens; ++i) {
    tweens.push_back(tweeny::from(0.0f, 0.0f, 0.0f)
                         .to(1.0f, 2.0f, 3.0f)
                         .during(kTweenyTicks)
                         .via(tweeny::easing::quadraticOut));
  }
  RunTweeny(state, tweens, [&](size_t i, const auto& v) { values[i] = {v[0], v[1], v[2]}; });
  benchmark::DoNotOptimize(values.data());
}

BENCHMARK(OursFloat)->Unit(benchmark::kMicrosecond);
BENCHMARK(TweenyFloat)->Unit(benchmark::kMicrosecond);
BENCHMARK(OursThreeFloats)->Unit(benchmark::kMicrosecond);
BENCHMARK(TweenyThreeFloats)->Unit(benchmark::kMicrosecond);
BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace busway

BENCHMARK_MAIN();
