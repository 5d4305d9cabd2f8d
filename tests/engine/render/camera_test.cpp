/*
 * Checks which camera counts as the main one, what a camera draws, how viewport points map to the
 * world, and which objects the render lists hold. Tests start from an empty scene, so the lists
 * contain only what they create themselves. Most answers are read straight after a change, without
 * running a frame, so enabling and disabling must take effect at once.
 */
#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {
using testing::EngineTest;

class CameraTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    EmptyScene();
  }
  // The default tag keeps a camera from becoming Camera::main(); a test has to pass "MainCamera"
  // to get that.
  Camera* MakeCamera(const char* name, const char* tag = "Untagged") {
    auto* o = GameObject::Create(name);
    o->set_tag(tag);
    return o->AddComponent<Camera>();
  }
};

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* intro = MakeCamera("IntroCamera");
  EXPECT_EQ(Camera::main(), nullptr) << "an untagged camera is not the main one";
  Camera* follow = MakeCamera("FollowCamera", "MainCamera");
  EXPECT_EQ(Camera::main(), follow);
  EXPECT_EQ(Camera::allCameras().size(), 2u);

  follow->set_enabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  follow->set_enabled(true);
  // Deactivating the object must count like disabling the component: the camera leaves both main()
  // and allCameras().
  follow->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{intro});
  follow->gameObject()->SetActive(true);
  EXPECT_EQ(Camera::main(), follow);

  Destroy(follow->gameObject());
  // A frame is run before the check so that a destroy put off to the end of the frame has been
  // carried out.
  Frames(1);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, LayerCullDistancesLimitWhatIsDrawn) {
  Camera* cam = MakeCamera("Cam", "MainCamera");
  // Zeroed entries mean no limit of their own, so layer 0 below is bounded by the far plane, which
  // lies between 900 and 1100.
  Camera::LayerDistances distances{};
  distances[31] = 50.0f;  // props
  distances[30] = 120.0f;  // small buildings
  cam->set_layerCullDistances(distances);
  // The camera stands at the origin looking along +z, so z is the distance: on layer 31, limited
  // to 50, 40 is drawn and 60 is not, while layer 30 still draws at 60.
  struct Case {
    int layer;
    float z;
    bool drawn;
  } cases[] = {
      {31, 40, true}, {31, 60, false}, {30, 60, true}, {30, 130, false},
      {0, 900, true}, {0, 1100, false},  // no layer limit: the far plane
  };
  for (const Case& c : cases) {
    auto* o = GameObject::Create("Prop");
    o->set_layer(c.layer);
    o->transform()->set_position({0, 0, c.z});
    auto* r = o->AddComponent<MeshRenderer>();
    EXPECT_EQ(cam->Draws(*r), c.drawn) << "layer " << c.layer << " at " << c.z;
  }
  auto* hidden = GameObject::Create("Hidden")->AddComponent<MeshRenderer>();
  hidden->set_enabled(false);
  EXPECT_FALSE(cam->Draws(*hidden));
  // ~1u clears bit 0 alone, which hides layer 0 and leaves the other layers on.
  cam->cullingMask = ~1u;
  EXPECT_FALSE(cam->Draws(*GameObject::Create("Layer0")->AddComponent<MeshRenderer>()));

  distances[5] = -3.0f;
  distances[6] = NAN;
  cam->set_layerCullDistances(distances);
  EXPECT_EQ(cam->layerCullDistances()[5], 0.0f) << "nonsense distances mean no limit";
  EXPECT_EQ(cam->layerCullDistances()[6], 0.0f);
}

TEST_F(CameraTest, ViewportPointsMapToTheViewAndBack) {
  Screen::SetSize(1920, 1080);
  Camera* cam = MakeCamera("Cam");
  cam->transform()->set_position({3, 2, 1});
  cam->transform()->set_eulerAngles({0, 90, 0});  // looking along +x
  // The third value is the depth in front of the camera in world units: 10 along +x from (3, 2, 1)
  // gives (13, 2, 1).
  Vector3 centre = cam->ViewportToWorldPoint({0.5f, 0.5f, 10});
  EXPECT_NEAR(centre.x, 13, 1e-4f);
  EXPECT_NEAR(centre.y, 2, 1e-4f);
  EXPECT_NEAR(centre.z, 1, 1e-4f);
  Vector3 top = cam->ViewportToWorldPoint({0.5f, 1.0f, 10});
  EXPECT_NEAR(top.y - 2, 10 * std::tan(30 * Mathf::Deg2Rad), 1e-3f) << "half the 60 degree field of view";
  // A corner depends on the aspect ratio as well as the field of view, so the way there and back
  // covers both.
  Vector3 corner = cam->ViewportToWorldPoint({0.0f, 0.0f, 5});
  Vector3 back = cam->WorldToViewportPoint(corner);
  EXPECT_NEAR(back.x, 0, 1e-4f);
  EXPECT_NEAR(back.y, 0, 1e-4f);
  EXPECT_NEAR(back.z, 5, 1e-4f);

  // A finite value out of range is clamped to 179, while NaN is refused and keeps the value before
  // it.
  cam->set_fieldOfView(500);
  EXPECT_EQ(cam->fieldOfView(), 179.0f);
  cam->set_fieldOfView(NAN);
  EXPECT_EQ(cam->fieldOfView(), 179.0f);
  EXPECT_TRUE(Logged("field of view must be finite"));
}

TEST_F(CameraTest, RenderListsFollowEnabling) {
  auto* o = GameObject::Create("Lamp");
  auto* light = o->AddComponent<Light>();
  auto* r = o->AddComponent<MeshRenderer>();
  // The template has a MeshRenderer too, yet only its instantiated copy may appear in the list.
  auto* template_ = Templates::Get("Prop", [](GameObject& root) { root.AddComponent<MeshRenderer>(); });
  EXPECT_EQ(Light::allLights(), std::vector<Light*>{light});
  EXPECT_EQ(RenderSystem::Get().renderers(), std::vector<MeshRenderer*>{r}) << "templates are never drawn";
  GameObject* copy = GameObject::Instantiate(template_);
  EXPECT_EQ(RenderSystem::Get().renderers().size(), 2u);
  o->SetActive(false);
  EXPECT_TRUE(Light::allLights().empty());
  EXPECT_EQ(RenderSystem::Get().renderers(), std::vector<MeshRenderer*>{copy->GetComponent<MeshRenderer>()});
}

}  // namespace
}  // namespace busway
