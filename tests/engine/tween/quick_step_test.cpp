/*
 * Holds the quick step to the full step in two ways. The first test runs pairs of equal tweens
 * side by side through 240 frames and compares their floats bit for bit. The second needs no
 * running tween: it asks directly for the position where the next loop begins and checks that no
 * earlier double would do.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <deque>
#include <string>

#include "engine/tween/tween_eval.h"
#include "tests/engine/tween/tween_fixture.h"

namespace busway {
namespace {
using testing::TweenTest;

// A tween with an OnUpdate never takes the quick step, so it is the full step's
// twin of the same tween without one.
struct Twin {
  float quick = 0.0f, full = 0.0f;
  Tween quickTween, fullTween;
  std::string name;
};

TEST_F(TweenTest, QuickStepGivesTheFullStepsBitsAcrossLoopsAndEases) {
  const LoopType types[] = {LoopType::Restart, LoopType::Yoyo, LoopType::Incremental};
  // Loop ends that fall between frames, a loop of three frames, and one of whole frames.
  const float durations[] = {0.37f, 1.0f / 3.0f, 0.05f, 1.0f};
  const int loopCounts[] = {-1, 3};
  // Negative zero is a start that only a bit comparison can tell from plain zero.
  const float starts[] = {-0.0f, 3.5f};
  // The setters keep pointers into these elements, so they must not move. A deque leaves existing
  // elements in place on emplace_back, where a vector could reallocate.
  std::deque<Twin> twins;
  for (int e = 0; e < kEaseCount; ++e) {
    for (LoopType type : types) {
      for (float duration : durations) {
        for (int loops : loopCounts) {
          for (float start : starts) {
            Twin& t = twins.emplace_back();
            t.quick = t.full = start;
            t.name = "ease " + std::to_string(e) + " type " + std::to_string(int(type)) + " duration " +
                     std::to_string(duration) + " loops " + std::to_string(loops) + " start " + std::to_string(start);
            float* q = &t.quick;
            float* f = &t.full;
            t.quickTween = Tweens::To<float>([q] { return *q; }, [q](float v) { *q = v; }, -2.0f, duration)
                               .SetEase(static_cast<Ease>(e))
                               .SetLoops(loops, type);
            t.fullTween = Tweens::To<float>([f] { return *f; }, [f](float v) { *f = v; }, -2.0f, duration)
                              .SetEase(static_cast<Ease>(e))
                              .SetLoops(loops, type)
                              .OnUpdate([] {});
          }
        }
      }
    }
  }
  TweenSystem& system = World::Get().System<TweenSystem>();
  int quickSteps = 0, mismatches = 0;
  // Four seconds of frames outlast the longest finite case, three loops of 1 s, so final steps are
  // compared too.
  for (int frame = 0; frame < 240; ++frame) {
    Frames(1);
    for (Twin& t : twins) {
      if (const TweenRecord* r = system.Find(t.quickTween); r && r->quick) ++quickSteps;
      // The counter rises only when the bits differ, and only the first difference is printed, to
      // keep a broad failure readable.
      if (std::bit_cast<uint32_t>(t.quick) != std::bit_cast<uint32_t>(t.full) && mismatches++ == 0) {
        ADD_FAILURE() << t.name << " frame " << frame << ": quick " << t.quick << " full " << t.full;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
  // Guards against a hollow pass in which the quick path is hardly taken: the average must exceed
  // half of the 240 frames.
  EXPECT_GT(quickSteps, static_cast<int>(twins.size()) * 120) << "most steps of the plain twins were quick";
}

TEST_F(TweenTest, QuickStepHandsOverExactlyWhereTheNextLoopBegins) {
  // Durations whose loop ends round awkwardly, and loop counts far out.
  const float durations[] = {0.37f, 1.0f / 3.0f, 0.1f, 1e-4f, 7.3f};
  const double positions[] = {0.0, 0.2, 1.0, 12.345, 3600.0 * 24.0};
  for (float duration : durations) {
    TweenRecord r;
    r.SetDuration(duration);
    r.loops = -1;
    for (double position : positions) {
      SCOPED_TRACE("duration " + std::to_string(duration) + " position " + std::to_string(position));
      // LoopsDone takes a position in loops, hence the factor. With duration 0.37, position 1.0 is
      // about 2.7 loops, so two are done and the next begins near 1.11.
      const int64_t now = LoopsDone(r, position * r.perSecond);
      const double next = NextLoopAt(r, position);
      EXPECT_GT(next, position);
      EXPECT_EQ(LoopsDone(r, next * r.perSecond), now + 1);
      EXPECT_EQ(LoopsDone(r, std::nextafter(next, 0.0) * r.perSecond), now) << "the first such position";
    }
  }
}

}  // namespace
}  // namespace busway
