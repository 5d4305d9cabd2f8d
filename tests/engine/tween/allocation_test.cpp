// Running tweens must not allocate: the test binary counts every allocation.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/tween/transform_tweens.h"
#include "tests/engine/tween/tween_fixture.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// Replaces the global operator for the whole binary; the standard array form calls it too, so
// vector and array allocations are counted.
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like a failure here.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace busway {
namespace {
using testing::TweenTest;

TEST_F(TweenTest, TenThousandRunningTweensAllocateNothingPerFrame) {
  std::vector<float> values(10000, 0.0f);
  // The tweens write through these addresses, so the vector must not grow while they run.
  for (float& v : values) Linear(&v, 1.0f, 100.0f).SetLoops(-1, LoopType::Yoyo);
  auto* mover = GameObject::Create("Mover")->transform();
  Sequence s = Tweens::Sequence();
  s.Append(Tweens::Move(mover, {5, 0, 0}, 0.5f)).Join(Tweens::RotateEuler(mover, {0, 90, 0}, 0.5f));
  s.AppendCallback([] {}).SetLoops(-1);
  Frames(2);  // first steps take start values
  const long before = allocations.load();
  // 120 frames are 2 s, four rounds of the half-second sequence, so restarts and callbacks are
  // measured too.
  Frames(120);
  EXPECT_EQ(allocations.load() - before, 0);
  EXPECT_GT(values.back(), 0.0f);
}

}  // namespace
}  // namespace busway
