// Each garage vehicle through each of the camera button's views, worked out
// with the matrices the window draws with: what a player can and cannot see.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/window/view_math.h"
#include "engine/render/render.h"
#include "game/content/vehicle_looks.h"
#include "game/gameplay/vehicle_views.h"
#include "tests/game/gameplay/gameplay_fixture.h"

namespace busway {
namespace {

// Takes world points through the window's view and projection matrix and checks where they land in
// the viewport for the chase, windscreen and overhead views. The fixture stores the test parameter
// as the selected vehicle, starts play and steps through the views with NextView. BodyCorners and
// RoadAhead supply world points, Project turns them into screen positions, and HorizonY gives the
// height that road points are compared with. The tests take the camera from Seeing after the last
// NextView, because the views can use different cameras.
struct Seen {
  float x, y, depth;  // viewport 0..1 from the bottom left; depth along the view
};

// Dividing by w gives -1..1, and adding 1 and halving moves that to 0..1: clip.x 2 with clip.w 4
// gives 0.75. The x and y place a point on screen only while depth is positive.
Seen Project(const Camera& camera, const Vector3& world) {
  glm::vec4 clip = ToClip(CameraViewProjection(camera), world);
  return {(clip.x / clip.w + 1) * 0.5f, (clip.y / clip.w + 1) * 0.5f, clip.w};
}

class VehicleViewsTest : public testing::GameplayTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    GameplayTest::SetUp();
    Screen::SetSize(1280, 720);
    // Stored before Play so that the level starts with the vehicle under test.
    PlayerPrefs::SetInt(PrefKeys::SelectVehicleID, GetParam());
    Play();
    RunFor(2.1);  // past the loading cover
  }

  static Camera& Seeing() {
    Camera* c = Camera::main();
    // With no main camera the first in the list is used. The list must not be empty, since front()
    // would then be undefined.
    if (!c) c = Camera::allCameras().front();
    return *c;
  }

  // Every corner of every part of the body, in the world.
  static std::vector<Vector3> BodyCorners() {
    std::vector<Vector3> corners;
    // Relies on the body being the vehicle's second child, index 1.
    for (MeshRenderer* r : Vehicle().transform()->GetChild(1)->gameObject()->GetComponentsInChildren<MeshRenderer>()) {
      for (int i = 0; i < 8; ++i) {
        // The low three bits of i choose the signs of x, y and z on a unit cube: i = 5 gives {0.5,
        // -0.5, 0.5}.
        Vector3 local{i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f};
        corners.push_back(r->transform()->TransformPoint(local));
      }
    }
    return corners;
  }

  // The centre of the road `metres` ahead of the vehicle's front.
  static Vector3 RoadAhead(float metres) {
    const Transform& t = *Vehicle().transform();
    // Distances count from the front face, not the origin: with frontFace 4, RoadAhead(30) lies 34
    // units along forward.
    float front = Vehicle().GetComponent<VehicleLooks>()->frontFace;
    return t.position() + t.forward() * (front + metres) + Vector3{0, 0.02f, 0};
  }

  // Where the level ground meets the sky straight ahead, on screen.
  static float HorizonY(const Camera& camera) {
    Vector3 eye = camera.transform()->position();
    Vector3 ahead = Vehicle().transform()->forward();
    // The far ground point stands in for the horizon: seen from 5 units up it lies only 0.001 in
    // slope below the true one.
    return Project(camera, Vector3{eye.x, 0, eye.z} + ahead * 5000.0f).y;
  }

  void NextView() { Click("ChangeCamera"); Frames(2); }
};

TEST_P(VehicleViewsTest, ChaseViewHoldsTheVehicleLowAndTheRoadAheadOverItsRoof) {
  ASSERT_EQ(FindObjectOfType<VehicleViews>()->view(), VehicleViews::View::Chase);
  const Camera& camera = Seeing();
  float low = 1, high = 0;
  for (const Vector3& corner : BodyCorners()) {
    Seen s = Project(camera, corner);
    // Fatal and checked first, because the viewport position of a corner behind the eye would mean
    // nothing.
    ASSERT_GT(s.depth, camera.nearClipPlane);
    EXPECT_GE(s.x, 0.0f);
    EXPECT_LE(s.x, 1.0f);
    low = std::min(low, s.y), high = std::max(high, s.y);
  }
  // The allowance of 0.02 is about 14 pixels on the 720 pixel high screen.
  EXPECT_GE(low, -0.02f) << "the rear bumper is on screen";
  EXPECT_LT((low + high) * 0.5f, 0.36f) << "the vehicle sits in the lower third";
  Seen road = Project(camera, RoadAhead(30));
  EXPECT_GT(road.y, high) << "the road 30 m ahead shows over the roof";
  float horizon = HorizonY(camera);
  EXPECT_LT(road.y, horizon) << "the road is below the horizon";
  EXPECT_LT(horizon, 0.9f) << "sky shows above the horizon";
}

TEST_P(VehicleViewsTest, WindscreenViewSitsOutsideTheBodyAndSeesTheRoad) {
  NextView();
  ASSERT_EQ(FindObjectOfType<VehicleViews>()->view(), VehicleViews::View::Cockpit);
  const Camera& camera = Seeing();
  EXPECT_EQ(camera.gameObject()->name(), "CockpitEye");
  // Outside every face: no part of the body is in front of the near plane.
  for (const Vector3& corner : BodyCorners()) EXPECT_LT(Project(camera, corner).depth, camera.nearClipPlane);
  for (float metres : {8.0f, 30.0f}) {
    Seen road = Project(camera, RoadAhead(metres));
    EXPECT_GT(road.depth, 0.0f);
    EXPECT_NEAR(road.x, 0.5f, 0.05f);
    EXPECT_GT(road.y, 0.0f) << metres << " m ahead is on screen";
    EXPECT_LT(road.y, HorizonY(camera));
  }
}

TEST_P(VehicleViewsTest, OverheadViewShowsTheWholeVehicleFrontUpAndTheRoadAhead) {
  NextView();
  NextView();
  ASSERT_EQ(FindObjectOfType<VehicleViews>()->view(), VehicleViews::View::Top);
  const Camera& camera = Seeing();
  EXPECT_GT(camera.transform()->position().y - Vehicle().transform()->position().y, 20.0f) << "high up";
  for (const Vector3& corner : BodyCorners()) {
    Seen s = Project(camera, corner);
    EXPECT_GT(s.x, 0.0f);
    EXPECT_LT(s.x, 1.0f);
    EXPECT_GT(s.y, 0.0f);
    EXPECT_LT(s.y, 1.0f);
  }
  const Transform& t = *Vehicle().transform();
  EXPECT_GT(Project(camera, t.position() + t.forward() * 4).y, Project(camera, t.position() - t.forward() * 4).y)
      << "the way ahead is up the screen";
  Seen road = Project(camera, RoadAhead(10));
  EXPECT_GT(road.y, 0.5f);
  EXPECT_LT(road.y, 1.0f);
}

TEST_P(VehicleViewsTest, TheButtonCyclesBackToTheChaseView) {
  using View = VehicleViews::View;
  VehicleViews& views = *FindObjectOfType<VehicleViews>();
  // The fourth step repeats Cockpit, which proves the cycle starts over and leaves that view on
  // for the camera checks below.
  for (View expected : {View::Cockpit, View::Top, View::Chase, View::Cockpit}) {
    NextView();
    EXPECT_EQ(views.view(), expected);
  }
  EXPECT_TRUE(Active("FrontViewerCamera"));
  EXPECT_FALSE(Active("VehicleCamera"));
}

// The end of Range is exclusive, so the parameters are 0 to 7.
INSTANTIATE_TEST_SUITE_P(Garage, VehicleViewsTest, ::testing::Range(0, 8));

}  // namespace
}  // namespace busway
