#include "game/content/vehicle_builder.h"

#include <cstdio>
#include <memory>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/vehicle/vehicle.h"

namespace busway {
namespace {

GameObject* Child(GameObject& parent, const std::string& name, const Vector3& position, const Vector3& scale) {
  GameObject* o = GameObject::Create(name, parent.scene());
  o->transform()->SetParent(parent.transform(), false);
  o->transform()->set_localPosition(position);
  o->transform()->set_localScale(scale);
  return o;
}

MeshRenderer* Renderer(GameObject& o, PrimitiveType shape, const std::shared_ptr<Material>& material) {
  auto* r = o.AddComponent<MeshRenderer>(shape);
  r->set_sharedMaterial(material);
  return r;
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

void BuildBody(GameObject& root, const VehicleData& v) {
  auto paint = std::make_shared<Material>("Paint " + v.name, v.color);
  auto glass = std::make_shared<Material>("Glass", Color(0.15f, 0.2f, 0.3f));
  auto tyre = std::make_shared<Material>("Tyre", Color(0.05f, 0.05f, 0.05f));
  float clearance = 0.35f;
  float bodyHeight = v.height - clearance;
  GameObject* body = Child(root, "Body", {0, clearance + bodyHeight * 0.5f, 0}, {1, 1, 1});
  GameObject* shell = Child(*body, "Shell", {0, 0, 0}, {v.width, bodyHeight, v.length});
  Renderer(*shell, PrimitiveType::Box, paint);
  GameObject* windows = Child(*body, "Windows", {0, bodyHeight * 0.2f, 0},
                              {v.width + 0.02f, bodyHeight * 0.3f, v.length * 0.9f});
  Renderer(*windows, PrimitiveType::Box, glass);
  GameObject* windscreen = Child(*body, "Windscreen", {0, bodyHeight * 0.1f, v.length * 0.5f},
                                 {v.width * 0.9f, bodyHeight * 0.45f, 0.04f});
  Renderer(*windscreen, PrimitiveType::Box, glass);
  // Wheels on the drive model's axles: the front one ahead of the centre of
  // mass by 60% of the wheelbase, the rear one behind it by the rest.
  float front = v.wheelbase * 0.6f, rear = -v.wheelbase * 0.4f;
  int n = 0;
  for (float z : {front, rear}) {
    for (float x : {-v.width * 0.5f, v.width * 0.5f}) {
      GameObject* wheel = Child(*body, "Wheel" + std::to_string(++n), {x, clearance - bodyHeight * 0.5f, z},
                                {0.9f, 0.3f, 0.9f});
      wheel->transform()->set_localEulerAngles({0, 0, 90});
      Renderer(*wheel, PrimitiveType::Cylinder, tyre);
    }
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

GameObject* BuildVehicleTemplate(const VehicleData& vehicle, const VehicleDecorator& decorate) {
  return Templates::Get(VehicleTemplateKey(vehicle), [&](GameObject& root) {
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
    if (decorate) decorate(root, vehicle);
  });
}

GameObject* BuildVehicleModel(const VehicleData& vehicle, Transform* parent) {
  GameObject* root = GameObject::Create(VehicleTemplateKey(vehicle), parent ? parent->gameObject()->scene() : nullptr);
  if (parent) root->transform()->SetParent(parent, false);
  BuildBody(*root, vehicle);
  return root;
}

}  // namespace busway
