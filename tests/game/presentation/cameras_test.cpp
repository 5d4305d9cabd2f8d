/*
 * Checks how cameras take their settings and react to the scene. The first test plays the real
 * gameplay scene and compares the follow camera with the spawned vehicle's config; the others
 * build a few objects by hand in an empty scene and either step frames or call a handler directly.
 * The chosen vehicle and the rear view switch are global state, so they are set before the objects
 * that read them exist.
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/vehicle/follow_camera.h"
#include "game/gameplay/gameplay_controller.h"
#include "game/presentation/anim_cam.h"
#include "game/presentation/back_cam.h"
#include "game/presentation/camera_config.h"
#include "game/presentation/layer_culling_script.h"
#include "game/presentation/smooth_camera_2d.h"
#include "game/state/game_constants.h"
#include "tests/game/gameplay/gameplay_fixture.h"

namespace busway {
namespace {

using testing::EngineTest;
using testing::GameplayTest;

TEST_F(GameplayTest, TheSpawnedVehicleSetsTheChaseCamera) {
  // Two vehicles are played in turn, so a camera with fixed values fails as soon as their configs
  // differ.
  for (int vehicle : {0, 5}) {
    SCOPED_TRACE(vehicle);
    PlayerPrefs::SetInt(PrefKeys::SelectVehicleID, vehicle);
    Play();
    auto* config = Vehicle().GetComponent<CameraConfig>();
    ASSERT_TRUE(config);
    const FollowCamera* camera = FindObjectOfType<FollowCamera>();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->distance, config->TPSDistance);
    EXPECT_EQ(camera->height, config->TPSHeight);
    EXPECT_EQ(camera->offsetY, config->OffsetY);
  }
  // The scene still holds the vehicle from the last round, so 13.2 is checked against id 5.
  EXPECT_EQ(FindObjectOfType<CameraConfig>()->TPSDistance, 13.2f) << "the Shuttle Van's own chase distance from vehicles.json";
}

class CamerasTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    EmptyScene();
  }
};

TEST_F(CamerasTest, AVehicleOutsideTheGameplaySceneMakesNoController) {
  GameObject* display = GameObject::Create("GarageBus");
  display->AddComponent<CameraConfig>();
  Frames(1);
  EXPECT_EQ(FindObjectOfType<GameplayController>(), nullptr);
  EXPECT_EQ(GameObject::Find("GameplayController (Singleton)"), nullptr);
}

TEST_F(CamerasTest, OnlyPropsAndSmallBuildingsStopAtTheirDistances) {
  GameObject* eye = GameObject::Create("Eye");
  auto* camera = eye->AddComponent<Camera>();
  auto* culling = eye->AddComponent<LayerCullingScript>();
  culling->PropDistance = 50;
  culling->SmallBuildingDistance = 100;
  Frames(2);
  for (int layer = 0; layer < Camera::kLayerCount; ++layer) {
    // Layer 31 takes the prop distance and layer 30 the small building one. Zero sets no limit for
    // a layer, which is why the object on layer 0 is still drawn at 500.
    float want = layer == 31 ? 50.0f : layer == 30 ? 100.0f : 0.0f;
    EXPECT_EQ(camera->layerCullDistances()[layer], want) << "layer " << layer;
  }
  auto place = [](int layer, float z) {
    GameObject* o = GameObject::Create("Thing");
    o->set_layer(layer);
    o->transform()->set_position({0, 0, z});
    return o->AddComponent<MeshRenderer>();
  };
  EXPECT_TRUE(camera->Draws(*place(31, 40)));
  // At 70 a prop is past its 50 while a small building is inside its 100, so with equal distances
  // only the layer decides.
  EXPECT_FALSE(camera->Draws(*place(31, 70)));
  EXPECT_TRUE(camera->Draws(*place(30, 70)));
  EXPECT_TRUE(camera->Draws(*place(0, 500)));
}

TEST_F(CamerasTest, TheSmoothCameraHoldsItsTargetAtTheViewportPoint) {
  GameObject* rig = GameObject::Create("Rig");
  rig->transform()->set_position({0, 5, 0});
  GameObject* eye = GameObject::Create("Camera2D");
  // With false the eye keeps its local position of zero and so lands on the rig at (0, 5, 0).
  // After detaching it must still be there in world space.
  eye->transform()->SetParent(rig->transform(), false);
  auto* camera = eye->AddComponent<Camera>();
  auto* smooth = eye->AddComponent<SmoothCamera2D>();
  smooth->x = smooth->y = 0.5f;
  // The target should end up mid-screen at depth 10. For the target below at (8, 2, 30), a camera
  // facing along +z has to settle near (8, 2, 20).
  smooth->z = 10.0f;
  Frames(30);
  EXPECT_EQ(eye->transform()->parent(), nullptr) << "detached at start, keeping its place";
  EXPECT_EQ(eye->transform()->position(), (Vector3{0, 5, 0})) << "no target: it stays still";
  EXPECT_EQ(SmoothCamera2D::instance.get(), smooth);

  GameObject* target = GameObject::Create("Target");
  target->transform()->set_position({8, 2, 30});
  smooth->target = target->transform();
  Frames(6);
  Vector3 early = camera->WorldToViewportPoint(target->transform()->position());
  EXPECT_GT(std::fabs(early.x - 0.5f), 0.01f) << "it catches up, it does not jump";
  Frames(120);
  Vector3 view = camera->WorldToViewportPoint(target->transform()->position());
  EXPECT_NEAR(view.x, 0.5f, 1e-3);
  EXPECT_NEAR(view.y, 0.5f, 1e-3);
  EXPECT_NEAR(view.z, 10.0f, 1e-2);
}

TEST_F(CamerasTest, TheFinishShotComesOnAtTheFinishOnly) {
  GameObject* shot = GameObject::Create("AnimationCamera");
  shot->SetActive(false);
  GameObject* vehicle = GameObject::Create("Bus");
  vehicle->AddComponent<AnimCam>()->animcam = shot;
  auto touch = [&](const char* tag) {
    GameObject* other = GameObject::Create(tag);
    other->set_tag(tag);
    Collision contact;
    contact.collider = other->AddComponent<BoxCollider>();
    vehicle->GetComponent<AnimCam>()->OnCollisionEnter(contact);
  };
  touch("Hurdle");
  EXPECT_FALSE(shot->activeSelf());
  touch("FinishLine");
  EXPECT_TRUE(shot->activeSelf());
  // A second touch must leave the shot on, which a handler that toggled it would not.
  touch("FinishLine");
  EXPECT_TRUE(shot->activeSelf());
}

TEST_F(CamerasTest, TheRearViewFollowsTheGlobalSwitch) {
  for (bool on : {false, true}) {
    // The switch is set before the component is made, and each round checks the view it created
    // itself, since both rounds use the same names.
    GameConstants::isBackCamON = on;
    GameObject* view = GameObject::Create("RearView");
    GameObject::Create("BackCamSwitch")->AddComponent<BackCam>()->backCam = view;
    Frames(1);
    EXPECT_EQ(view->activeSelf(), on);
  }
}

}  // namespace
}  // namespace busway
