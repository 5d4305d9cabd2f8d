#include "game/content/level_atmosphere.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/vehicle/vehicle_controller.h"

namespace busway {
namespace {

struct Air {
  Color sky;
  float exposure;
  Color sun;
  float sunIntensity;
  float sunPitch;  // degrees above the horizon
  Color ambient;
  Color ground;
  Color fog;
  float fogDensity;
};

// The looks beside the day, which keeps the gameplay scene's own light. The
// sky is tinted, so a sky of any colour takes the look.
const Air kAirs[kLevelLookCount - 1] = {
    // port: a hazy sea light over concrete
    {Color(0.85f, 0.92f, 1.0f), 1.0f, Color(1.0f, 0.98f, 0.94f), 0.8f, 45.0f, Color(0.45f, 0.47f, 0.52f),
     Color(0.52f, 0.53f, 0.52f), Color(0.74f, 0.8f, 0.86f), 0.006f},
    // evening: a low orange sun and a dark blue air
    {Color(0.95f, 0.55f, 0.4f), 0.55f, Color(1.0f, 0.6f, 0.35f), 0.45f, 12.0f, Color(0.24f, 0.22f, 0.32f),
     Color(0.18f, 0.26f, 0.16f), Color(0.36f, 0.3f, 0.4f), 0.006f},
    // wet: an overcast grey, rain haze
    {Color(0.62f, 0.65f, 0.7f), 0.75f, Color(0.85f, 0.88f, 0.92f), 0.5f, 60.0f, Color(0.38f, 0.4f, 0.44f),
     Color(0.22f, 0.34f, 0.2f), Color(0.56f, 0.6f, 0.64f), 0.011f},
};

}  // namespace

float RoadGrip(LevelLook look) { return look == LevelLook::Wet ? 0.7f : 1.0f; }

void LevelAtmosphere::Start() {
  if (applied_) return;
  applied_ = true;
  for (VehicleController* vehicle : FindObjectsOfType<VehicleController>()) {
    if (!vehicle->playerVehicle && !vehicle->gameObject()->CompareTag("Player")) continue;
    vehicle->surfaceGrip *= RoadGrip(look);
    if (look == LevelLook::Evening) vehicle->lights.lowBeamHeadLightsOn = true;
  }
  if (look == LevelLook::Day) return;
  const Air& air = kAirs[static_cast<int>(look) - 1];
  RenderSettingsState& settings = RenderSettings::state();
  settings.ambientLight = air.ambient;
  settings.groundColor = air.ground;
  settings.fog = true;
  settings.fogColor = air.fog;
  settings.fogDensity = air.fogDensity;
  if (settings.skybox) {
    const Color& sky = settings.skybox->color();
    settings.skybox->set_color(Color(sky.r * air.sky.r, sky.g * air.sky.g, sky.b * air.sky.b, sky.a));
    settings.skybox->SetFloat("_Exposure", air.exposure);
  }
  for (Light* light : Light::allLights()) {
    if (light->type != LightType::Directional) continue;
    light->color = air.sun;
    light->intensity = air.sunIntensity;
    Vector3 angles = light->transform()->eulerAngles();
    light->transform()->set_eulerAngles({air.sunPitch, angles.y, angles.z});
  }
}

}  // namespace busway
