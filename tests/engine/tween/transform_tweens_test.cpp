/*
 * Runs the Transform shortcuts against a child whose parent stands at x = 100, so world and local
 * coordinates differ and a mix-up shows. Tests start tweens, step frames and read the transform
 * back, often halfway, where the path taken matters as well as the end. Shakes and punches are
 * instead judged by bounds and by their return to the start.
 */
#include <gtest/gtest.h>

#include "engine/tween/transform_tweens.h"
#include "tests/engine/tween/tween_fixture.h"

namespace busway {
namespace {
using testing::TweenTest;

void ExpectNear(const Vector3& got, const Vector3& want, float tolerance = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

class TransformTweensTest : public TweenTest {
 protected:
  void SetUp() override {
    TweenTest::SetUp();
    parent = GameObject::Create("Parent")->transform();
    parent->set_position({100, 0, 0});
    auto* child = GameObject::Create("Child");
    child->transform()->SetParent(parent);
    t = child->transform();
    // Set after parenting, so that it is measured from the parent.
    t->set_localPosition({});  // right on the parent, at world (100, 0, 0)
  }
  Transform* parent = nullptr;
  Transform* t = nullptr;
};

// The parent's offset links the two spaces: world (110, 5, 0) is local (10, 5, 0), and local (0,
// 0, 3) is world (100, 0, 3).
TEST_F(TransformTweensTest, WorldAndLocalMovesEndWhereAsked) {
  Tweens::Move(t, {110, 5, 0}, 1.0f);
  Frames(60);
  ExpectNear(t->position(), {110, 5, 0});
  ExpectNear(t->localPosition(), {10, 5, 0});
  Tweens::LocalMove(t, {0, 0, 3}, 1.0f);
  Frames(60);
  ExpectNear(t->position(), {100, 0, 3});
}

// Two tweens drive one position at once. If either wrote back the axes it does not own, it would
// undo the other: halfway, x is 110 and y is 2.
TEST_F(TransformTweensTest, SingleAxisMovesLeaveTheOtherAxesFree) {
  Tweens::MoveX(t, 120.0f, 1.0f).SetEase(Ease::Linear);
  Tweens::LocalMoveY(t, 4.0f, 1.0f).SetEase(Ease::Linear);
  Frames(30);
  ExpectNear(t->position(), {110, 2, 0});
  Frames(30);
  ExpectNear(t->localPosition(), {20, 4, 0});
}

TEST_F(TransformTweensTest, EulerRotationTurnsTheShortWay) {
  t->set_eulerAngles({0, 350, 0});
  // From 350 to 10 is a turn of 20 degrees through 0. Plain interpolation of the angles would pass
  // 180.
  Tweens::RotateEuler(t, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
  Frames(30);
  EXPECT_LT(Quaternion::Angle(t->rotation(), Quaternion::identity()), 0.1f) << "halfway is yaw 0, not 180";
  Frames(30);
  EXPECT_LT(Quaternion::Angle(t->rotation(), Quaternion::Euler(0, 10, 0)), 0.1f);

  // Relative angles are added, not shortened: a full turn from yaw 10 stands at 10 + 180 = 190
  // halfway. Taken the short way, 360 would be no turn at all.
  Tweens::LocalRotateEuler(t, {0, 360, 0}, 1.0f).SetRelative().SetEase(Ease::Linear);
  Frames(30);
  EXPECT_LT(Quaternion::Angle(t->localRotation(), Quaternion::Euler(0, 190, 0)), 0.1f)
      << "relative angles turn as given, the whole way round";
}

TEST_F(TransformTweensTest, QuaternionRotationFollowsTheShortestArc) {
  Quaternion end = Quaternion::Euler(0, 90, 0);
  Tweens::Rotate(t, end, 1.0f).SetEase(Ease::Linear);
  Frames(30);
  EXPECT_NEAR(Quaternion::Angle(t->rotation(), Quaternion::identity()), 45.0f, 0.1f);
  Frames(30);
  EXPECT_LT(Quaternion::Angle(t->rotation(), end), 0.1f);
  t->set_localRotation(Quaternion::Euler(0, 30, 0));
  // From yaw 30 to 90 is 60 degrees a loop. At 1.5 s that makes 30 + 60 + 30 = 120, and after both
  // loops 150.
  Tweens::LocalRotate(t, Quaternion::Euler(0, 90, 0), 1.0f)
      .SetLoops(2, LoopType::Incremental)
      .SetEase(Ease::Linear);
  Frames(90);
  EXPECT_LT(Quaternion::Angle(t->localRotation(), Quaternion::Euler(0, 120, 0)), 0.1f) << "half the second loop";
  Frames(30);
  EXPECT_LT(Quaternion::Angle(t->localRotation(), Quaternion::Euler(0, 150, 0)), 0.1f)
      << "each loop carries on by the same turn";
}

TEST_F(TransformTweensTest, ScaleUniformAndPerAxis) {
  Tweens::Scale(t, 2.0f, 1.0f);
  Frames(60);
  ExpectNear(t->localScale(), {2, 2, 2});
  Tweens::Scale(t, Vector3{1, 3, 1}, 1.0f);
  Frames(60);
  ExpectNear(t->localScale(), {1, 3, 1});
}

// Seeds before the shake is made and puts the transform back at zero, so two runs with one seed
// start alike. With 60 frames the 1 s shake is over on return and does not overlap the next
// call's.
std::vector<Vector3> ShakeSamples(Transform* t, uint64_t seed, int frames) {
  Tweens::SetSeed(seed);
  t->set_localPosition({});
  Tweens::ShakePosition(t, 1.0f, {1, 2, 0}, 10, 90, false);
  std::vector<Vector3> out;
  for (int i = 0; i < frames; ++i) {
    World::Get().Frame(1.0 / 60.0);
    out.push_back(t->localPosition());
  }
  return out;
}

TEST_F(TransformTweensTest, ShakesAreSeededStayWithinStrengthAndEndInPlace) {
  auto first = ShakeSamples(t, 7, 60);
  auto again = ShakeSamples(t, 7, 60);
  auto other = ShakeSamples(t, 8, 60);
  EXPECT_EQ(first, again) << "the same seed shakes the same way";
  EXPECT_NE(first, other);
  float farthest = 0.0f;
  // Strength bounds each axis on its own, and a strength of 0 leaves z at exactly 0.
  for (const Vector3& p : first) {
    EXPECT_LE(std::fabs(p.x), 1.0f + 1e-4f);
    EXPECT_LE(std::fabs(p.y), 2.0f + 1e-4f);
    EXPECT_EQ(p.z, 0.0f);
    farthest = std::max(farthest, p.magnitude());
  }
  // Without this, a shake that never moved would pass the bounds above.
  EXPECT_GT(farthest, 0.3f) << "it did shake";
  ExpectNear(first.back(), {0, 0, 0}, 1e-5f);
}

TEST_F(TransformTweensTest, PunchesSwingOutAndComeBack) {
  t->set_localScale({1, 1, 1});
  // The punch adds up to 0.5 to a scale of 1, so a peak above 1.3 proves a real swing. The last
  // argument is the elasticity, 0 here.
  Tweens::PunchScale(t, {0.5f, 0.5f, 0.5f}, 1.0f, 4, 0.0f).SetEase(Ease::Linear);
  float largest = 1.0f, smallest = 1.0f;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    largest = std::max(largest, t->localScale().x);
    smallest = std::min(smallest, t->localScale().x);
  }
  EXPECT_GT(largest, 1.3f);
  EXPECT_GE(smallest, 1.0f - 1e-5f) << "elasticity 0 never swings past the start";
  ExpectNear(t->localScale(), {1, 1, 1}, 1e-5f);

  // Rotation and position are shaken and punched together, and both last exactly the 30 frames
  // that follow.
  Tweens::ShakeRotation(t, 0.5f, {0, 30, 0});
  Tweens::PunchPosition(t, {0, 1, 0}, 0.5f);
  Frames(30);
  EXPECT_LT(Quaternion::Angle(t->localRotation(), Quaternion::identity()), 0.01f);
  ExpectNear(t->position(), {100, 0, 0}, 1e-4f);
}

TEST_F(TransformTweensTest, KillingTheTransformStopsItsTweensAndNullIsRefused) {
  Tweens::Move(t, {200, 0, 0}, 1.0f);
  Tweens::Scale(t, 3.0f, 1.0f);
  // The shortcuts register the transform as target, so one call finds both tweens. No frame has
  // run yet, so the position is still the starting one.
  EXPECT_EQ(Tweens::Kill(t), 2);
  Tween none = Tweens::Move(nullptr, {1, 1, 1}, 1.0f);
  EXPECT_TRUE(Logged("Tweens::Move: no transform given"));
  EXPECT_FALSE(none.IsActive());
  // Chaining on a refused tween must be harmless, since callers set options without checking the
  // handle.
  none.SetEase(Ease::InBack).OnComplete([] {});
  Frames(60);
  ExpectNear(t->position(), {100, 0, 0});
}

}  // namespace
}  // namespace busway
