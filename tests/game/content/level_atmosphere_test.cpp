// A level's look reaches the drive and the picture: a wet road lowers the
// player's grip in the drive model, the evening lights the headlights and
// darkens the air, and a day level leaves the scene's own light alone.

#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/vehicle/vehicle.h"
#include "game/content/content.h"
#include "game/content/level_atmosphere.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {

LevelData Level(LevelLook look) {
  LevelData level;
  level.number = 1 + static_cast<int>(look);  // a template of its own per look
  level.look = look;
  level.route = {{"Start", PieceType::StartingPoint, 20, 0, 10}, {"Finish", PieceType::FinishPoint, 25, 0, 10}};
  return level;
}

class LevelAtmosphereTest : public testing::EngineTest {
 protected:
  VehicleController* Spawn(LevelLook look) {
    EmptyScene();
    RenderSettings::state().ambientLight = kSceneAmbient;
    GameObject::Instantiate(BuildLevelTemplate(Level(look)));
    VehicleData bus;
    bus.name = "Test Bus";
    bus.grip = 1.1f;
    GameObject* car = GameObject::Instantiate(BuildVehicleTemplate(bus));
    Frames(2);
    return car->GetComponent<VehicleController>();
  }
  const Color kSceneAmbient{0.42f, 0.45f, 0.52f, 1.0f};
};

TEST_F(LevelAtmosphereTest, EachLookSetsGripLightsAndAir) {
  struct Case {
    LevelLook look;
    float grip;
    bool headlights;
    bool airChanged;
    const char* land;  // the roadside ground's material
  };
  for (const Case& c : {Case{LevelLook::Day, 1.1f, false, false, "Grass"},
                        Case{LevelLook::Port, 1.1f, false, true, "Quay"},
                        Case{LevelLook::Evening, 1.1f, true, true, "DuskGrass"},
                        Case{LevelLook::Wet, 1.1f * 0.7f, false, true, "WetGrass"}}) {
    SCOPED_TRACE(std::string(LevelLookName(c.look)));
    VehicleController* vehicle = Spawn(c.look);
    EXPECT_FLOAT_EQ(vehicle->surfaceGrip, c.grip);
    EXPECT_EQ(vehicle->lights.headlightsOn(), c.headlights);
    EXPECT_EQ(RenderSettings::state().ambientLight != kSceneAmbient, c.airChanged);
    GameObject* tile = Named("Grass");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->GetComponent<MeshRenderer>()->sharedMaterial()->name(), c.land);
    Frames(5);
    EXPECT_FLOAT_EQ(vehicle->surfaceGrip, c.grip) << "the grip is lowered once, not every frame";
  }
}

}  // namespace
}  // namespace busway
