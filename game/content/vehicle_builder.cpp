#include "game/content/vehicle_builder.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/vehicle/vehicle.h"
#include "game/content/vehicle_looks.h"

namespace busway {
namespace {

GameObject* Child(GameObject& parent, const std::string& name, const Vector3& position, const Vector3& scale) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform()->set_localPosition(position);
  o->transform()->set_localScale(scale);
  return o;
}

MeshRenderer* Renderer(GameObject& o, PrimitiveType shape, const std::shared_ptr<Material>& material) {
  return o.AddComponent<MeshRenderer>(shape, material);
}

// A sign that rises out of the roof and turns once: the vehicle's bow at the
// finish line. Hidden (scaled to nothing) until the clip plays.
void BuildFinishAnimation(GameObject& root, const VehicleData& v) {
  float roof = v.height;
  GameObject* holder = Child(root, "FinishAnimation", {0, roof, 0}, {0.01f, 0.01f, 0.01f});
  GameObject* sign = Child(*holder, "Sign", {0, 0.5f, 0}, {1.2f, 1.2f, 0.2f});
  Renderer(*sign, PrimitiveType::Box, std::make_shared<Material>("FinishSign", Color(1.0f, 0.85f, 0.1f)));
  AnimationClip clip("Finish", WrapMode::Once);
  clip.AddKey({0.0f, {0, roof, 0}, Quaternion::identity(), {0.01f, 0.01f, 0.01f}});
  clip.AddKey({0.4f, {0, roof + 1.0f, 0}, Quaternion::Euler(0, 180, 0), {1, 1, 1}});
  clip.AddKey({0.8f, {0, roof + 1.2f, 0}, Quaternion::Euler(0, 359, 0), {1, 1, 1}});
  auto* animation = holder->AddComponent<Animation>();
  animation->AddClip(std::move(clip));
}

struct VehicleMaterials {
  std::shared_ptr<Material> paint, trim, glass, tyre, hub, bumper;
};

// Lamps and shadows look the same on every vehicle: one set for the garage.
struct SharedLooks {
  std::array<VehicleLooks::LampSet, VehicleLooks::kLampKinds> lamps;
  std::shared_ptr<Material> shadow;
};

std::shared_ptr<Material> Lamp(const char* name, Color c, bool lit) {
  auto m = std::make_shared<Material>(name, c);
  if (lit) m->SetFloat("_Emission", 1.0f);
  return m;
}

const SharedLooks& Looks() {
  static const SharedLooks looks = [] {
    SharedLooks l;
    l.lamps[VehicleLooks::Headlight] = {{}, Lamp("Headlight", Color(0.78f, 0.78f, 0.7f), false),
                                        Lamp("HeadlightOn", Color(1.0f, 1.0f, 0.85f), true)};
    l.lamps[VehicleLooks::TailLight] = {{}, Lamp("TailLight", Color(0.45f, 0.05f, 0.05f), false),
                                        Lamp("TailLightOn", Color(1.0f, 0.12f, 0.1f), true)};
    auto amberOff = Lamp("Indicator", Color(0.55f, 0.32f, 0.05f), false);
    auto amberOn = Lamp("IndicatorOn", Color(1.0f, 0.65f, 0.05f), true);
    l.lamps[VehicleLooks::LeftIndicator] = {{}, amberOff, amberOn};
    l.lamps[VehicleLooks::RightIndicator] = {{}, amberOff, amberOn};
    l.shadow = std::make_shared<Material>("BlobShadow", Color(0.0f, 0.0f, 0.0f, 0.2f));
    return l;
  }();
  return looks;
}

// The body as the player sees it from behind, beside and above: a painted
// lower shell with a pale stripe, a band of dark windows split by pillars, a
// roof, glass front and back, bumpers, and lamps on both faces.
void BuildShell(GameObject& body, const VehicleData& v, float bodyHeight, const VehicleMaterials& m,
                VehicleLooks& looks) {
  const float w = v.width, l = v.length, h = bodyHeight;
  const float lower = h * 0.55f, band = h * 0.3f, roof = h - lower - band;
  const float bottom = -h * 0.5f;
  Renderer(*Child(body, "Shell", {0, bottom + lower * 0.5f, 0}, {w, lower, l}), PrimitiveType::Box, m.paint);
  Renderer(*Child(body, "Stripe", {0, bottom + lower - 0.1f, 0}, {w + 0.03f, 0.12f, l * 0.98f}), PrimitiveType::Box,
           m.trim);
  Renderer(*Child(body, "Windows", {0, bottom + lower + band * 0.5f, 0}, {w + 0.02f, band, l * 0.94f}),
           PrimitiveType::Box, m.glass);
  // Pillars across the whole width: one box is a pillar on each side.
  int pillars = std::max(2, static_cast<int>(l / 1.8f));
  for (int i = 0; i <= pillars; ++i) {
    float z = -l * 0.47f + l * 0.94f * static_cast<float>(i) / pillars;
    Renderer(*Child(body, "Pillar", {0, bottom + lower + band * 0.5f, z}, {w + 0.04f, band, 0.14f}),
             PrimitiveType::Box, m.paint);
  }
  Renderer(*Child(body, "Roof", {0, bottom + lower + band + roof * 0.5f, 0}, {w, roof, l}), PrimitiveType::Box,
           m.paint);
  // The cooling unit on the roof, so the vehicle reads as one from overhead too.
  Renderer(*Child(body, "RoofUnit", {0, h * 0.5f + 0.12f, -l * 0.15f}, {w * 0.6f, 0.24f, l * 0.28f}),
           PrimitiveType::Box, m.hub);
  float glassHeight = band + lower * 0.35f;
  float glassY = bottom + lower + band - glassHeight * 0.5f;
  Renderer(*Child(body, "Windscreen", {0, glassY, l * 0.5f + 0.01f}, {w * 0.9f, glassHeight, 0.04f}),
           PrimitiveType::Box, m.glass);
  Renderer(*Child(body, "RearWindow", {0, bottom + lower + band * 0.5f, -l * 0.5f - 0.01f}, {w * 0.8f, band * 0.8f, 0.04f}),
           PrimitiveType::Box, m.glass);
  for (float side : {1.0f, -1.0f}) {
    Renderer(*Child(body, side > 0 ? "FrontBumper" : "RearBumper", {0, bottom + 0.15f, side * (l * 0.5f + 0.06f)},
                    {w + 0.06f, 0.3f, 0.14f}),
             PrimitiveType::Box, m.bumper);
  }
  // A door on each side a quarter of the length back from the front: the one
  // facing a bus stop slides open while passengers board.
  float doorHeight = lower + band - 0.2f;
  for (float x : {-1.0f, 1.0f}) {
    GameObject* door = Child(body, x < 0 ? "DoorLeft" : "DoorRight",
                             {x * (w * 0.5f + 0.03f), bottom + 0.1f + doorHeight * 0.5f, l * 0.25f},
                             {0.04f, doorHeight, 1.2f});
    Renderer(*door, PrimitiveType::Box, m.bumper);
    looks.doors[x < 0 ? 0 : 1] = door->transform();
  }
  const SharedLooks& shared = Looks();
  looks.lamps = shared.lamps;
  auto lamp = [&](VehicleLooks::Lamp kind, const char* name, Vector3 at, Vector3 size) {
    auto* r = Renderer(*Child(body, name, at, size), PrimitiveType::Box, shared.lamps[kind].off);
    looks.lamps[kind].renderers.push_back(r);
  };
  float lampY = bottom + 0.55f, front = l * 0.5f + 0.03f;
  for (float x : {-1.0f, 1.0f}) {
    float edge = x * (w * 0.5f - 0.28f);
    lamp(VehicleLooks::Headlight, "Headlight", {edge, lampY, front}, {0.36f, 0.2f, 0.05f});
    lamp(VehicleLooks::TailLight, "TailLight", {edge, lampY, -front}, {0.3f, 0.3f, 0.05f});
    // The left side is -x: the vehicle faces +z with +x on its right.
    VehicleLooks::Lamp side = x < 0 ? VehicleLooks::LeftIndicator : VehicleLooks::RightIndicator;
    float outer = x * (w * 0.5f - 0.08f);
    lamp(side, "Indicator", {outer, lampY + 0.25f, front}, {0.14f, 0.12f, 0.05f});
    lamp(side, "Indicator", {outer, lampY + 0.35f, -front}, {0.14f, 0.12f, 0.05f});
  }
}

// Wheels on the drive model's axles: the front one ahead of the centre of mass
// by 60% of the wheelbase, the rear one behind it by the rest. Each is a pivot
// the steering turns, holding an axle the road speed rolls, holding the tyre.
void BuildWheels(GameObject& body, const VehicleData& v, float bodyCentre, const VehicleMaterials& m,
                 VehicleLooks& looks) {
  const float radius = looks.wheelRadius;
  float front = v.wheelbase * 0.6f, rear = -v.wheelbase * 0.4f;
  int n = 0;
  for (float z : {front, rear}) {
    for (float x : {-1.0f, 1.0f}) {
      GameObject* pivot = Child(body, "Wheel" + std::to_string(++n),
                                {x * (v.width * 0.5f - 0.12f), radius - bodyCentre, z}, {1, 1, 1});
      GameObject* axle = Child(*pivot, "Axle", {0, 0, 0}, {1, 1, 1});
      GameObject* tyre = Child(*axle, "Tyre", {0, 0, 0}, {radius * 2.0f, 0.3f, radius * 2.0f});
      tyre->transform()->set_localEulerAngles({0, 0, 90});
      Renderer(*tyre, PrimitiveType::Cylinder, m.tyre);
      GameObject* hub = Child(*axle, "Hub", {x * 0.02f, 0, 0}, {0.32f, radius * 1.1f, 0.1f});
      Renderer(*hub, PrimitiveType::Box, m.hub);
      looks.rollingWheels.push_back(axle->transform());
      if (z == front) looks.steeredWheels.push_back(pivot->transform());
    }
  }
}

void BuildBody(GameObject& root, const VehicleData& v) {
  VehicleMaterials m{std::make_shared<Material>("Paint " + v.name, v.color),
                     std::make_shared<Material>("Trim", Color(0.95f, 0.95f, 0.93f)),
                     std::make_shared<Material>("Glass", Color(0.12f, 0.17f, 0.24f)),
                     std::make_shared<Material>("Tyre", Color(0.06f, 0.06f, 0.06f)),
                     std::make_shared<Material>("Hub", Color(0.7f, 0.7f, 0.72f)),
                     std::make_shared<Material>("Bumper", Color(0.18f, 0.18f, 0.2f))};
  auto* looks = root.AddComponent<VehicleLooks>();
  looks->view = v.view;
  looks->frontFace = v.length * 0.5f + 0.1f;  // the bumper stands proud of the body
  looks->wheelRadius = std::min(0.5f, v.height * 0.15f);
  float clearance = 0.35f;
  float bodyHeight = v.height - clearance;
  float bodyCentre = clearance + bodyHeight * 0.5f;
  GameObject* body = Child(root, "Body", {0, bodyCentre, 0}, {1, 1, 1});
  BuildShell(*body, v, bodyHeight, m, *looks);
  BuildWheels(*body, v, bodyCentre, m, *looks);
}

// A soft dark patch under the vehicle: three flat discs, each smaller and so
// darker toward the middle, drawn over the road.
void BuildShadow(GameObject& root, const VehicleData& v) {
  GameObject* shadow = Child(root, "Shadow", {0, 0, 0}, {1, 1, 1});
  const std::shared_ptr<Material>& material = Looks().shadow;
  float y = 0.03f;
  for (float grow : {1.3f, 1.15f, 1.0f}) {
    Renderer(*Child(*shadow, "Blob", {0, y, 0}, {v.width * grow, 0.005f, v.length * (0.98f + (grow - 1.0f) * 0.4f)}),
             PrimitiveType::Cylinder, material);
    y += 0.004f;
  }
}

}  // namespace

std::string VehicleTemplateKey(const VehicleData& vehicle) {
  char key[32];
  std::snprintf(key, sizeof key, "Vehicle %02d", vehicle.index + 1);
  return key;
}

DriveTuning TuningFor(const VehicleData& v) {
  DriveTuning t;
  t.mass = v.mass;
  t.length = v.length;
  t.width = v.width;
  t.wheelbase = v.wheelbase;
  t.rearWeightShare = 0.6f;
  t.maxEngineTorque = v.engineTorque;
  t.topSpeedKmh = v.topSpeedKmh;
  t.reverseTopSpeedKmh = v.reverseTopSpeedKmh;
  t.maxSteerAngle = v.steerLock;
  // Brakes that can just lock the wheels of this mass, as the default bus has.
  t.maxBrakeForce = v.mass * 10.0f;
  return t;
}

namespace {

void BuildVehicleTree(GameObject& root, const VehicleData& vehicle, const VehicleDecorator& decorate) {
  root.set_tag("Player");
  auto* body = root.AddComponent<Rigidbody>();
  body->set_mass(vehicle.mass);
  auto* collider = root.AddComponent<BoxCollider>();
  collider->set_size({vehicle.width, vehicle.height, vehicle.length});
  collider->set_center({0, vehicle.height * 0.5f, 0});
  auto* controller = root.AddComponent<VehicleController>();
  controller->tuning = TuningFor(vehicle);
  controller->surfaceGrip = vehicle.grip;
  controller->playerVehicle = true;
  BuildFinishAnimation(root, vehicle);  // child 0
  BuildBody(root, vehicle);             // child 1
  BuildShadow(root, vehicle);
  if (decorate) decorate(root, vehicle);
}

}  // namespace

GameObject* BuildVehicleTemplate(const VehicleData& vehicle, const VehicleDecorator& decorate) {
  return Templates::Get(VehicleTemplateKey(vehicle),
                        [&](GameObject& root) { BuildVehicleTree(root, vehicle, decorate); });
}

GameObject* BuildVehicle(const VehicleData& vehicle, Scene* scene) {
  return GameObject::Build(VehicleTemplateKey(vehicle), scene,
                           [&](GameObject& root) { BuildVehicleTree(root, vehicle, {}); });
}

GameObject* BuildVehicleModel(const VehicleData& vehicle, Transform* parent) {
  GameObject* root = GameObject::Create(VehicleTemplateKey(vehicle), parent ? parent->gameObject()->scene() : nullptr);
  if (parent) root->transform()->SetParent(parent, false);
  BuildBody(*root, vehicle);
  return root;
}

}  // namespace busway
