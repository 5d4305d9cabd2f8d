/*
 * Checks the vector, quaternion and scalar helpers, partly against known geometry and partly
 * against reference formulas written out here. Geometry is compared within a tolerance, but the
 * fast paths of the quaternion code are compared bit for bit with the Full functions. Those
 * references must therefore keep their exact order of operations: an equivalent rearrangement can
 * round differently and fail the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/core/math.h"

namespace busway {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathTest, EulerRoundTripsAndRotatesTheLeftHandedWay) {
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
  const Vector3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 45, 5}, {80, 180, 90}};
  for (const Vector3& e : cases) {
    Quaternion q = Quaternion::Euler(e);
    // The rotations are compared, not the angles, since several angle triples can describe the
    // same rotation.
    Quaternion back = Quaternion::Euler(q.eulerAngles());
    EXPECT_LT(Quaternion::Angle(q, back), 0.05f) << e.x << " " << e.y << " " << e.z;
  }
  // Angles are read back as positive values, so -90 comes out as 270.
  ExpectNear(Quaternion::Euler(0, -90, 0).eulerAngles(), {0, 270, 0});
}

TEST(MathTest, SlerpLookRotationAndAngleAxis) {
  Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.5f)), 45.0f, 0.01f);
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 7.0f)), 90.0f, 0.01f) << "clamped";
  ExpectNear(Quaternion::LookRotation({1, 0, 1}) * Vector3::forward(), Vector3{1, 0, 1}.normalized());
  EXPECT_LT(Quaternion::Angle(Quaternion::AngleAxis(90, Vector3::up()), b), 0.01f);
  // A zero axis has no direction to turn about, so the result is no rotation at all.
  EXPECT_EQ(Quaternion::AngleAxis(30, Vector3::zero()), Quaternion::identity());
}

// The rotations' short cuts (a unit axis, a length already 1, an arc worked
// out once) must give the very bits of the full formulas: recorded drives
// replay on them.
Quaternion FullNormalised(const Quaternion& q) {
  float m = std::sqrt(Quaternion::Dot(q, q));
  // The finite check is needed beside the length check: a NaN length is not less than 1e-12 and
  // would otherwise reach the division.
  if (m < 1e-12f || !std::isfinite(m)) return Quaternion::identity();
  return {q.x / m, q.y / m, q.z / m, q.w / m};
}
// A quaternion stores half the angle: 90 degrees about up gives a half of 45, so y and w are both
// about 0.707.
Quaternion FullAngleAxis(float deg, const Vector3& axis) {
  Vector3 n = axis.normalized();
  float half = deg * Mathf::Deg2Rad * 0.5f;
  return {n.x * std::sin(half), n.y * std::sin(half), n.z * std::sin(half), std::cos(half)};
}
Quaternion FullSlerp(const Quaternion& a, Quaternion b, float t) {
  float cosom = Quaternion::Dot(a, b);
  // A quaternion and its negation are the same rotation. Flipping b when the dot product is
  // negative makes the blend take the shorter way round.
  if (cosom < 0.0f) {
    cosom = -cosom;
    b = {-b.x, -b.y, -b.z, -b.w};
  }
  float s0 = 1.0f - t, s1 = t;
  // Close to a cosine of 1 the sine of omega nears zero and the division loses its meaning. The
  // plain weights 1 - t and t stay in use there, and the normalisation at the end restores the
  // length.
  if (cosom <= 0.9995f) {
    float omega = std::acos(cosom);
    s0 = std::sin((1.0f - t) * omega) / std::sin(omega);
    s1 = std::sin(t * omega) / std::sin(omega);
  }
  return FullNormalised({a.x * s0 + b.x * s1, a.y * s0 + b.y * s1, a.z * s0 + b.z * s1, a.w * s0 + b.w * s1});
}
// Comparing bytes is stricter than ==, which would let 0.0 pass for -0.0.
bool SameBits(const Quaternion& a, const Quaternion& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(MathTest, ShortCutsGiveTheBitsOfTheFullFormulas) {
  // The first three axes have length 1 already; the others must be normalised first. {0, 2, 0}
  // points straight up but is too long.
  const Vector3 axes[] = {Vector3::up(), Vector3::right(), Vector3::forward(), {0, 2, 0}, {1, 1, 0}, {0.3f, -0.2f, 0.9f}};
  int unitLengths = 0;
  for (const Vector3& axis : axes) {
    for (float deg = -720.0f; deg <= 720.0f; deg += 0.37f) {
      const Quaternion q = Quaternion::AngleAxis(deg, axis);
      ASSERT_TRUE(SameBits(q, FullAngleAxis(deg, axis))) << deg;
      ASSERT_TRUE(SameBits(q.normalized(), FullNormalised(q))) << deg;
      const Quaternion n = q.normalized();
      ASSERT_TRUE(SameBits(n.normalized(), FullNormalised(n))) << deg;
      const float d = Quaternion::Dot(n, n);
      // 0x1.000002p0 is the next float above 1, and its square root rounds back to 1. For both
      // squared lengths the division would change nothing, which is what makes the short cut
      // exact. The count proves that the loop really reaches such values.
      unitLengths += d >= 1.0f && d <= 0x1.000002p0f;
    }
  }
  EXPECT_GT(unitLengths, 1000) << "the short cut for a length already 1 is taken";
  // Just below 1: the square root is not 1, so the full division runs.
  const Quaternion below{0.0f, 0.0f, 0.0f, std::sqrt(0x1.fffffcp-1f)};
  EXPECT_TRUE(SameBits(below.normalized(), FullNormalised(below)));

  const Quaternion from = Quaternion::Euler(10, 20, 30);
  // One target per path: half a turn away, nearly the same rotation so that the linear weights
  // apply, and one with a negative dot product so that the sign flips.
  const Quaternion tos[] = {Quaternion::Euler(10, 200, 30), Quaternion::Euler(10, 20.01f, 30), {-0.5f, 0.5f, -0.5f, -0.5f}};
  for (const Quaternion& to : tos) {
    const QuaternionArc arc = QuaternionArc::Between(from, to);
    // The range runs past 0 and 1 on purpose, because neither the arc nor SlerpUnclamped limits t.
    for (float t = -0.5f; t <= 1.5f; t += 0.03f) {
      ASSERT_TRUE(SameBits(arc.At(t), FullSlerp(from, to, t))) << t;
      ASSERT_TRUE(SameBits(Quaternion::SlerpUnclamped(from, to, t), FullSlerp(from, to, t))) << t;
    }
  }
}

TEST(MathTest, ProductsKeepTheirOrderAndInverseUndoesARotation) {
  const Quaternion yaw = Quaternion::AngleAxis(90, Vector3::up());
  const Quaternion pitch = Quaternion::AngleAxis(90, Vector3::right());
  // The right-hand rotation acts first: pitch turns forward down, yaw leaves down alone.
  ExpectNear((yaw * pitch) * Vector3::forward(), Vector3::down());
  // Swapped, yaw acts first and turns forward to right; the pitch about right then leaves it
  // alone.
  ExpectNear((pitch * yaw) * Vector3::forward(), Vector3::right());
  const Quaternion q = Quaternion::Euler(10, 20, 30);
  ExpectNear(Quaternion::Inverse(q) * (q * Vector3{1, 2, 3}), {1, 2, 3});
  // The squared length here is 0.95, not 1, and still only the signs of x, y and z change: Inverse
  // does not divide by the length, so it undoes unit rotations only.
  EXPECT_EQ(Quaternion::Inverse({0.1f, 0.2f, 0.3f, 0.9f}), (Quaternion{-0.1f, -0.2f, -0.3f, 0.9f}));
  EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
  EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::right()), Vector3::back());
  EXPECT_EQ(Vector3::Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
  EXPECT_EQ(Vector3::Distance({1, 2, 3}, {4, 6, 3}), 5.0f);
  EXPECT_EQ(Vector2::Distance({0, 0}, {3, 4}), 5.0f);
}

TEST(MathTest, ScalarHelpers) {
  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
  // The result is the short way round with its sign: 350 to 10 crosses zero and gives 20, not
  // -340.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20.0f);
  // SmoothDamp keeps its speed in v between calls, so every step of one motion must pass the same
  // variable. 600 steps of 1/60 s make 10 s, long past the smoothing time of 0.3 s.
  float v = 0;
  float x = 0;
  for (int i = 0; i < 600; ++i) x = Mathf::SmoothDamp(x, 10, v, 0.3f, 1.0f / 60.0f);
  EXPECT_NEAR(x, 10.0f, 1e-3f);
  float limitedV = 0;
  float y = Mathf::SmoothDamp(0, 100, limitedV, 0.1f, 0.1f, 5.0f);
  EXPECT_LE(y, 0.5f + 1e-4f) << "max speed 5 for 0.1 s";
  Vector3 vel;
  Vector3 p = Vector3::SmoothDamp({0, 0, 0}, {3, 4, 0}, vel, 0.2f, 1.0f / 60.0f);
  EXPECT_GT(p.magnitude(), 0.0f);
  EXPECT_LT(p.magnitude(), 5.0f);
  // No time passes, so the position must stay exactly, even though vel still holds the speed of
  // the call before.
  EXPECT_EQ(Vector3::SmoothDamp({1, 1, 1}, {0, 0, 0}, vel, 0.2f, 0.0f), (Vector3{1, 1, 1}));
}

}  // namespace
}  // namespace busway
