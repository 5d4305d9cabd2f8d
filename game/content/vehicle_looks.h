#pragma once
// VehicleLooks: what the player sees a vehicle do, read from its controller
// after every frame: wheels that roll with the road speed and front wheels
// that turn with the steering, and lamps that light up with the headlights,
// the brake and the indicators (blinking on the controller's clock). It also
// carries the vehicle's camera places, for the game's views to read. Nothing
// here touches the drive.

#include <array>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/vehicle_data.h"

namespace busway {

class VehicleController;

class VehicleLooks : public Component {
 public:
  enum Lamp { Headlight, TailLight, LeftIndicator, RightIndicator, kLampKinds };

  struct LampSet {
    std::vector<Ref<MeshRenderer>> renderers;
    std::shared_ptr<Material> off, on;
  };

  VehicleViewData view;
  float frontFace = 5.5f;  // metres ahead of the vehicle's origin
  float wheelRadius = 0.45f;
  std::vector<Ref<Transform>> steeredWheels;  // turned about y by the steering angle
  std::vector<Ref<Transform>> rollingWheels;  // turned about their axle (x) by the distance driven
  std::array<LampSet, kLampKinds> lamps;
  std::array<Ref<Transform>, 2> doors;  // left, right

  // Slides the door on that side open (back along the body) or shut.
  void SetDoorOpen(bool right, bool open);
  bool DoorOpen(bool right) const { return doorOpen_[right ? 1 : 0]; }

  // Where the cockpit view's eye sits, in the vehicle's own space.
  Vector3 cockpitEye() const { return {0.0f, view.cockpitHeight, frontFace + view.cockpitAhead}; }
  // Degrees the wheels have rolled, 0..360.
  float rollAngle() const { return roll_; }
  bool LampLit(Lamp lamp) const { return lit_[lamp]; }

  void LateUpdate() override;
  void RemapRefs(const RefRemap& remap) override;

 private:
  static void TurnAll(std::vector<Ref<Transform>>& wheels, const Quaternion& turn);
  void Light(Lamp lamp, bool lit);
  Ref<VehicleController> controller_;
  float roll_ = 0.0f;
  // The angles last written to the wheels; not a number until the first frame.
  float appliedRoll_ = std::numeric_limits<float>::quiet_NaN();
  float appliedSteer_ = std::numeric_limits<float>::quiet_NaN();
  std::array<bool, kLampKinds> lit_{};
  std::array<bool, 2> doorOpen_{};
};

}  // namespace busway
