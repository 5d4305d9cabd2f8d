// What an opaque plane hides from the eye is skipped before it is drawn: a
// box dropped though a sliver of it shows is a hole in the picture, so every
// case that must stay drawn matters as much as the ones that are hidden.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "app/window/plane_occluder.h"

namespace busway {
namespace {

// A floor 100 m square at y = 0, corners in order round it.
const std::array<Vector3, 4> kFloor = {Vector3{-50, 0, -50}, Vector3{-50, 0, 50}, Vector3{50, 0, 50},
                                       Vector3{50, 0, -50}};

// The near clip plane of an eye at `eye` looking along `forward`.
glm::vec4 NearPlane(const Vector3& eye, const Vector3& forward, float nearDistance = 0.3f) {
  glm::vec3 f = glm::normalize(glm::vec3(forward.x, forward.y, forward.z));
  return {f, -glm::dot(f, glm::vec3(eye.x, eye.y, eye.z)) - nearDistance};
}

TEST(PlaneOccluderTest, HidesOnlyWhatLiesWhollyBeyondTheShape) {
  const Vector3 above{0, 5, -10}, below{0, -5, -10}, outside{0, 5, -60}, ahead{0, -0.3f, 1};
  struct Case {
    const char* what;
    Vector3 eye;
    Bounds box;
    bool hidden;
  } cases[] = {
      {"a tile under the floor, seen from above", above, Bounds({10, -0.02f, 10}, {40, 0, 40}), true},
      {"a post standing through the floor", above, Bounds({10, 0, 10}, {1, 4, 1}), false},
      {"a tile in the floor's own plane", above, Bounds({10, 0, 10}, {40, 0, 40}), false},
      {"a box on the floor", above, Bounds({10, 1, 10}, {2, 2, 2}), false},
      {"a tile under the floor's edge, seen past it", above, Bounds({60, -0.02f, 0}, {40, 0, 40}), false},
      {"under the near edge, seen past it from outside the floor", outside, Bounds({0, -2, -48}, {4, 0, 4}), false},
      {"under the middle, seen from outside the floor", outside, Bounds({0, -2, 0}, {4, 0, 4}), true},
      {"deep under the floor, far from the eye", above, Bounds({0, -30, 30}, {10, 10, 10}), true},
      {"over the floor, seen from below it", below, Bounds({0, 2, 10}, {4, 2, 4}), true},
      {"under the floor, seen from below it", below, Bounds({0, -2, 10}, {4, 2, 4}), false},
  };
  for (const Case& c : cases) {
    auto occluder = PlaneOccluder::Make(kFloor, c.eye, NearPlane(c.eye, ahead));
    ASSERT_TRUE(occluder) << c.what;
    EXPECT_EQ(occluder->Hides(c.box), c.hidden) << c.what;
  }
}

TEST(PlaneOccluderTest, OnlyThePartOfTheShapePastTheNearPlaneHides) {
  // A 2 m pane just ahead of the eye: the strip of it nearer than the near
  // plane is never drawn, so what lies behind that strip shows.
  const std::array<Vector3, 4> pane = {Vector3{-1, -1, 0.5f}, Vector3{-1, 1, 0.5f}, Vector3{1, 1, 2.5f},
                                       Vector3{1, -1, 2.5f}};
  const Vector3 eye{0, 0, 0}, forward{0, 0, 1};
  auto occluder = PlaneOccluder::Make(pane, eye, NearPlane(eye, forward, 1.0f));
  ASSERT_TRUE(occluder);
  EXPECT_TRUE(occluder->Hides(Bounds({0.6f, 0, 10}, {0.2f, 0.2f, 0.2f}))) << "behind the part that is drawn";
  EXPECT_FALSE(occluder->Hides(Bounds({-2.5f, 0, 2}, {0.2f, 0.2f, 0.2f}))) << "behind the clipped strip";

  EXPECT_FALSE(PlaneOccluder::Make(pane, eye, NearPlane(eye, forward, 3.0f))) << "wholly nearer than the near plane";
  EXPECT_FALSE(PlaneOccluder::Make(kFloor, {0, 0, -60}, NearPlane({0, 0, -60}, forward))) << "seen edge on";
}

TEST(PlaneOccluderTest, OutlinesTheScreenTheShapeCoversNearerThanALimit) {
  // Looking along the floor from 5 m up: it covers the screen below the horizon.
  const Vector3 eye{0, 5, -10}, forward{0, -0.2f, 1};
  const glm::vec3 e(eye.x, eye.y, eye.z), f = glm::normalize(glm::vec3(forward.x, forward.y, forward.z));
  const glm::mat4 viewProjection =
      glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 500.0f) * glm::lookAt(e, e + f, glm::vec3(0, 1, 0));
  auto occluder = PlaneOccluder::Make(kFloor, eye, NearPlane(eye, forward));
  ASSERT_TRUE(occluder);

  const glm::vec4 everywhere(0, 0, 0, 1);
  std::vector<glm::vec2> whole = occluder->Outline(viewProjection, everywhere);
  EXPECT_TRUE(InsideConvex(whole, {0.5f, 0.05f}, 0.0f)) << "the floor just ahead";
  EXPECT_TRUE(InsideConvex(whole, {0.02f, 0.3f}, 0.0f)) << "the floor to the left";
  EXPECT_FALSE(InsideConvex(whole, {0.5f, 0.9f}, 0.0f)) << "the sky";

  // Only the floor nearer than z = 10 (20 m on from the eye): the distant part
  // of it, just below the horizon, is left out.
  std::vector<glm::vec2> near = occluder->Outline(viewProjection, glm::vec4(0, 0, -1, 10));
  EXPECT_TRUE(InsideConvex(near, {0.5f, 0.05f}, 0.0f));
  glm::vec4 far = viewProjection * glm::vec4(0, 0, 40, 1);
  glm::vec2 distant((far.x / far.w + 1) * 0.5f, (far.y / far.w + 1) * 0.5f);
  EXPECT_TRUE(InsideConvex(whole, distant, 0.0f));
  EXPECT_FALSE(InsideConvex(near, distant, 0.0f));

  EXPECT_TRUE(occluder->Outline(viewProjection, glm::vec4(0, 0, -1, -60)).empty()) << "nothing nearer than z = -60";
  // A point closer to an edge than the margin does not count as inside.
  const std::vector<glm::vec2> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  EXPECT_TRUE(InsideConvex(square, {0.5f, 0.01f}, 0.001f));
  EXPECT_FALSE(InsideConvex(square, {0.5f, 0.0005f}, 0.001f));
  EXPECT_FALSE(InsideConvex(square, {1.5f, 0.5f}, 0.0f));
}

}  // namespace
}  // namespace busway
