// The matrices the window draws the scene with must put things where the
// engine's own camera maths says they are: a mirrored or flipped view would
// still draw, just the wrong way round.

#include <gtest/gtest.h>

#include "app/window/gl_scene_renderer.h"
#include "app/window/view_frustum.h"
#include "app/window/view_math.h"
#include "engine/core/core.h"
#include "engine/render/render.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {

// Compares the window's matrix helpers, its choice of view camera and its frustum test with what
// the engine's Camera and Transform give. MakeCamera fixes the lens at a 50 degree field of view
// with planes at 0.5 and 200, and the expected depths and box positions rest on those numbers.
// World points go through CameraViewProjection and ToClip and are divided by w before they are
// compared, and ViewFrustum is built from the same matrix. The model matrix test needs no scene,
// so it stands outside the fixture.
class ViewMathTest : public testing::EngineTest {
 protected:
  Camera* MakeCamera(const std::string& name, Vector3 position, Vector3 euler) {
    GameObject* object = GameObject::Create(name);
    object->transform()->set_position(position);
    object->transform()->set_eulerAngles(euler);
    Camera* camera = object->AddComponent<Camera>();
    camera->set_fieldOfView(50.0f);
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 200.0f;
    return camera;
  }
};

TEST_F(ViewMathTest, ProjectionAgreesWithTheCameraAtAnyPoseAndScreenShape) {
  EmptyScene();
  struct Pose {
    Vector3 position, euler;
  } poses[] = {{{0, 0, 0}, {0, 0, 0}}, {{3, 4, -10}, {20, 35, 0}}, {{-7, 2, 5}, {-10, 200, 15}}};
  // Depths run from 2 to 40, inside the near and far planes, so the depth checks below hold for
  // each point. Some points lie off screen on purpose: {1, 7, 2} lands at a viewport y of about
  // 4.25, so neither side may clamp to 0..1.
  const Vector3 points[] = {{0, 0, 10}, {2, 1, 6}, {-3, 2, 12}, {5, -4, 30}, {1, 7, 2}, {-20, 3, 40}};
  // A wide and a tall screen, aspect 1.78 and 0.56, so a projection that ignores or inverts the
  // aspect cannot match in both.
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
    Screen::SetSize(w, h);
    for (const Pose& pose : poses) {
      Camera* camera = MakeCamera("Eye", pose.position, pose.euler);
      glm::mat4 viewProjection = CameraViewProjection(*camera);
      for (Vector3 local : points) {
        // Points are placed relative to the camera, so every pose sees them in front.
        Vector3 world = camera->transform()->position() + camera->transform()->rotation() * local;
        glm::vec4 clip = ToClip(viewProjection, world);
        float clipW = clip.w;
        // Fatal, because the divisions below need a positive w.
        ASSERT_GT(clipW, 0.0f) << "in front of the camera";
        Vector3 expected = camera->WorldToViewportPoint(world);
        EXPECT_NEAR((clip.x / clipW + 1) * 0.5f, expected.x, 1e-4f);
        EXPECT_NEAR((clip.y / clipW + 1) * 0.5f, expected.y, 1e-4f);
        EXPECT_NEAR(clipW, expected.z, 1e-3f) << "OpenGL's w is the distance in front of the eye";
        float depth = clip.z / clipW;
        EXPECT_GT(depth, -1.0f);
        EXPECT_LT(depth, 1.0f);
      }
      Destroy(camera->gameObject());
      // Running a frame after Destroy clears the old camera away before the next pose makes its
      // own.
      Frames(1);
    }
  }
}

TEST_F(ViewMathTest, NearAndFarPlanesBoundTheDepthAndPointsBehindAreCulled) {
  EmptyScene();
  Camera* camera = MakeCamera("Eye", {1, 2, 3}, {0, 90, 0});  // looking along +x
  glm::mat4 vp = CameraViewProjection(*camera);
  // From x = 1 looking along +x, the near plane at 0.5 meets x = 1.5 and the far plane at 200
  // meets x = 201.
  glm::vec4 nearPoint = ToClip(vp, {1.5f, 2, 3}), farPoint = ToClip(vp, {201, 2, 3});
  EXPECT_NEAR(nearPoint.z / nearPoint.w, -1.0f, 1e-4f) << "on the near plane";
  EXPECT_NEAR(farPoint.z / farPoint.w, 1.0f, 1e-3f) << "on the far plane";
  EXPECT_LT(ToClip(vp, {-5, 2, 3}).w, 0.0f) << "behind the camera";
}

TEST_F(ViewMathTest, TheViewCameraIsTheMainOneElseTheFirstEnabled) {
  EmptyScene();
  EXPECT_EQ(GlSceneRenderer::ViewCamera(), nullptr);
  Camera* first = MakeCamera("First", {}, {});
  Camera* second = MakeCamera("Second", {}, {});
  EXPECT_EQ(GlSceneRenderer::ViewCamera(), first);
  second->gameObject()->set_tag("MainCamera");
  EXPECT_EQ(GlSceneRenderer::ViewCamera(), second);
  // An inactive camera does not count even when tagged, so the choice falls back to the untagged
  // one.
  second->gameObject()->SetActive(false);
  EXPECT_EQ(GlSceneRenderer::ViewCamera(), first);
}

TEST_F(ViewMathTest, TheFrustumKeepsWhatTheCameraSeesAndDropsTheRest) {
  EmptyScene();
  Screen::SetSize(1280, 720);
  // Turned and raised, so a frustum built with the wrong handedness or the
  // wrong matrix order would keep the mirrored side instead.
  Camera* camera = MakeCamera("Eye", {10, 3, -4}, {15, 40, 0});
  // Built from the matrix as it is now, so the screen size and the camera's pose must be set
  // before this line.
  const ViewFrustum frustum(CameraViewProjection(*camera));
  const Transform* eye = camera->transform();
  // Boxes placed in the camera's own frame (x right, y up, z ahead).
  struct Case {
    const char* what;
    Vector3 local, size;
    bool seen;
  } cases[] = {
      {"straight ahead", {0, 0, 20}, {1, 1, 1}, true},
      {"near the edge of the view", {14, 0, 30}, {1, 1, 1}, true},
      {"behind the eye", {0, 0, -20}, {1, 1, 1}, false},
      {"far off to the right", {60, 0, 20}, {1, 1, 1}, false},
      {"far off to the left", {-60, 0, 20}, {1, 1, 1}, false},
      {"high above the view", {0, 40, 20}, {1, 1, 1}, false},
      {"beyond the far plane", {0, 0, 260}, {1, 1, 1}, false},
      {"a big box whose centre lies beside the view", {30, 0, 20}, {50, 50, 50}, true},
      {"around the eye itself", {0, 0, 0}, {3, 3, 3}, true},
  };
  for (const Case& c : cases) {
    // Only the centre is turned with the camera; the size stays along the world axes.
    Bounds box(eye->position() + eye->rotation() * c.local, c.size);
    EXPECT_EQ(frustum.Overlaps(box), c.seen) << c.what;
  }
}

TEST(ModelMatrix, PlacesRotatesAndScalesLikeTheTransform) {
  Quaternion rotation = Quaternion::Euler(30, -70, 10);
  Vector3 position{4, -2, 9}, scale{2, 0.5f, 3};
  glm::mat4 model = ModelMatrix(position, rotation, scale);
  for (Vector3 p : {Vector3{0.5f, 0.5f, 0.5f}, Vector3{-0.5f, 0.2f, 0.1f}, Vector3{0, 0, -0.5f}}) {
    // Scale comes first, then rotation, then position: {0.5, 0.5, 0.5} becomes {1, 0.25, 1.5}
    // before it is turned. The uneven scale makes a swapped order show.
    Vector3 expected = position + rotation * Vector3::Scale(p, scale);
    glm::vec4 got = ToClip(model, p);
    EXPECT_NEAR(got.x, expected.x, 1e-5f);
    EXPECT_NEAR(got.y, expected.y, 1e-5f);
    EXPECT_NEAR(got.z, expected.z, 1e-5f);
  }
}

}  // namespace
}  // namespace busway
