/*
 * Checks where the follow camera settles around a target that the tests move by hand, with no
 * vehicle involved. SetUp joins the two objects; a test then changes the target, an option or the
 * pointer, advances time and reads the offset between them. The first frame places the camera
 * fully, while later moves are smoothed and need RunFor before the final position can be checked.
 */
#include <gtest/gtest.h>

#include "tests/engine/vehicle/vehicle_fixture.h"

namespace busway {
namespace {
using testing::VehicleTest;

class FollowCameraTest : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    target = GameObject::Create("Target");
    camera = GameObject::Create(std::string(FollowCamera::kObjectName))->AddComponent<FollowCamera>();
    camera->SetTarget(target);
  }
  // Measured along the world axes, so it does not turn with the target.
  Vector3 Offset() const { return camera->transform()->position() - target->transform()->position(); }
  GameObject* target = nullptr;
  FollowCamera* camera = nullptr;
};

TEST_F(FollowCameraTest, SitsBehindAndAboveLookingAtTheTarget) {
  camera->offsetX = 1.0f;
  Frames(1);
  Vector3 off = Offset();
  EXPECT_NEAR(off.x, 1.0f, 1e-3f);
  EXPECT_NEAR(off.y, camera->height, 1e-3f);
  EXPECT_NEAR(off.z, -camera->distance, 1e-3f);
  Vector3 look = target->transform()->position() + Vector3::up() * camera->offsetY - camera->transform()->position();
  EXPECT_LT(Vector3::Angle(camera->transform()->forward(), look), 0.5f);
  EXPECT_EQ(GameObject::Find(FollowCamera::kObjectName), camera->gameObject());
}

TEST_F(FollowCameraTest, FollowsATurnSmoothly) {
  Frames(1);
  target->transform()->SetPositionAndRotation({20, 0, 0}, Quaternion::Euler(0, 90, 0));
  Frames(1);
  // The target now faces +x, so the place behind it is at x = 20 - distance and z = 0.
  float gap = Vector3::Distance(camera->transform()->position(), {20 - camera->distance, camera->height, 0});
  EXPECT_GT(gap, 5.0f) << "one frame does not catch up";
  RunFor(3.0);
  Vector3 off = Offset();
  EXPECT_NEAR(off.x, -camera->distance, 0.05f);
  EXPECT_NEAR(off.z, 0.0f, 0.05f);
}

TEST_F(FollowCameraTest, OrbitsOnDragOnlyWithTheOptionOn) {
  Frames(1);
  Input::state().FeedPointerPosition({500, 500});
  Input::state().FeedPointerButton(true);
  // This frame registers the press at 500, which makes the next move a drag of 200.
  Frames(1);
  Input::state().FeedPointerPosition({700, 500});
  Frames(1);
  float swung = camera->orbitX();
  EXPECT_GT(swung, 10.0f);
  RunFor(1.0);  // held still: the swing stays while the camera gets there
  EXPECT_EQ(camera->orbitX(), swung);
  EXPECT_GT(std::fabs(Offset().x), 3.0f);

  // The button is still down here, so both the old swing and the new movement must be dropped
  // because of the option alone.
  camera->useOrbit = false;
  Input::state().FeedPointerPosition({900, 500});
  Frames(1);
  EXPECT_EQ(camera->orbitX(), 0.0f);
  Input::state().FeedPointerButton(false);
  RunFor(3.0);
  EXPECT_NEAR(Offset().x, 0.0f, 0.05f);
}

TEST_F(FollowCameraTest, CurrentIsTheLastEnabledAndChangeCameraNeedsPermission) {
  EXPECT_EQ(FollowCamera::current(), camera);
  auto* other = GameObject::Create("Other")->AddComponent<FollowCamera>();
  EXPECT_EQ(FollowCamera::current(), other);
  // Deactivating the newest camera hands the role back to the one enabled before it.
  other->gameObject()->SetActive(false);
  EXPECT_EQ(FollowCamera::current(), camera);

  // The static call acts on the current camera, which refuses until its own permission is set.
  FollowCamera::ChangeCamera();
  EXPECT_EQ(camera->view(), FollowCamera::View::Chase);
  camera->allowViewChange = true;
  FollowCamera::ChangeCamera();
  EXPECT_EQ(camera->view(), FollowCamera::View::Top);
}

TEST_F(FollowCameraTest, WithoutATargetItStaysPut) {
  camera->SetTarget(nullptr);
  camera->transform()->set_position({3, 4, 5});
  Frames(10);
  // Exact equality, since even a slight smoothing drift over ten frames would be wrong.
  EXPECT_EQ(camera->transform()->position(), (Vector3{3, 4, 5}));
}

}  // namespace
}  // namespace busway
