#include "game/presentation/level_triggers.h"

#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "game/content/level_route.h"
#include "game/presentation/anim_cam.h"
#include "game/presentation/camera_config.h"
#include "game/presentation/camera_pos.h"
#include "game/presentation/change_floor.h"
#include "game/presentation/hide_arrow.h"
#include "game/presentation/object_transparent_exit.h"
#include "game/presentation/object_transparent_trigger.h"
#include "game/presentation/s2.h"
#include "game/presentation/stop_animation.h"

namespace busway {
namespace {

// Returns null when the path leads nowhere; callers use that as their test for whether the
// dressing is there.
GameObject* Under(const GameObject& root, std::string_view path) {
  Transform* t = root.transform()->Find(path);
  return t ? t->gameObject() : nullptr;
}

// A missing group runs the callback zero times. The callbacks passed here add components and leave
// the group's child list, which is being walked, as it is.
template <class F>
void ForChildren(const GameObject& root, std::string_view group, F&& f) {
  if (GameObject* g = Under(root, group)) {
    for (auto& child : g->children()) f(*child);
  }
}

// Each call adds a further source, so one object can hold several sounds; with playOnAwake off, a
// source is not started by waking up.
AudioSource* Source(GameObject& o, const char* clip) {
  auto* source = o.AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->set_clip(ClipLibrary::Get(clip));
  return source;
}

}  // namespace

// Every call makes new materials, so two level roots do not share them.
std::vector<std::shared_ptr<Material>> FloorMaterials() {
  auto make = [](const char* name, Color c) { return std::make_shared<Material>(name, c); };
  return {make("FloorGrass", Color(0.35f, 0.55f, 0.25f)),  make("FloorSand", Color(0.82f, 0.74f, 0.52f)),
          make("FloorSnow", Color(0.92f, 0.94f, 0.97f)),   make("FloorAutumn", Color(0.62f, 0.45f, 0.2f)),
          make("FloorGravel", Color(0.5f, 0.5f, 0.47f)),   make("FloorMoss", Color(0.22f, 0.38f, 0.26f))};
}

void AddLevelTriggers(GameObject& root) {
  // The floor's round of looks belongs to day levels; a port, evening or wet
  // level keeps the floor of its own look.
  auto* info = root.GetComponent<LevelRoute>();
  bool dayLevel = !info || info->look == LevelLook::Day;
  GameObject* floor = dayLevel ? Under(root, "Floor") : nullptr;
  if (floor) {
    auto* changer = root.AddComponent<ChangeFloor>();
    changer->floorMat = FloorMaterials();
    changer->Floor = floor;
  }
  ForChildren(root, "SeeThrough", [](GameObject& building) {
    GameObject* trigger = Under(building, "TransparentTrigger");
    if (!trigger) return;  // a pillar
    trigger->AddComponent<ObjectTransparentTrigger>();
    building.AddComponent<ObjectTransparentExit>();
  });
  ForChildren(root, "RampZones", [](GameObject& zone) { zone.AddComponent<CameraPos>(); });
  ForChildren(root, "AnimatedProps", [](GameObject& prop) { prop.AddComponent<stopAnimation>(); });
  if (GameObject* ball = Under(root, "BallToy/Ball")) {
    auto* toy = ball->AddComponent<S2>();
    toy->ball1 = Under(root, "BallToy/Ball1");
    toy->ball2 = Under(root, "BallToy/Ball2");
    toy->sound1 = Source(*ball, "click");
    toy->sound2 = Source(*ball, "gulp");
  }
}

void AddVehiclePresentation(GameObject& vehicle, const VehicleData& data, GameObject* animcam) {
  // The chase view's values: the view switcher puts the same ones back on
  // the follow camera when it returns to the chase view.
  auto* config = vehicle.AddComponent<CameraConfig>();
  config->TPSDistance = data.view.chaseDistance;
  config->TPSHeight = data.view.chaseHeight;
  config->OffsetX = 0.0f;
  config->OffsetY = data.view.chaseLook;
  // Without a finish-shot camera the vehicle gets no AnimCam at all, rather than one with an empty
  // reference.
  if (animcam) vehicle.AddComponent<AnimCam>()->animcam = animcam;
  // On the vehicle itself: a trigger of its own would hand the vehicle's
  // collision handler every trigger it meets early (the finish included).
  vehicle.AddComponent<HideArrow>();
}

}  // namespace busway
