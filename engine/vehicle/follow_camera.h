#pragma once
// FollowCamera: the chase camera of the player vehicle. It sits `distance`
// behind and `height` above its target, moved sideways by offsetX and looking
// at a point offsetY above the target, and follows in LateUpdate (after the
// vehicle moved) with smoothing. With the orbit option on, dragging the pointer
// swings it around the target; the swing eases back behind the vehicle when
// the drag ends, and is dropped when the option goes off.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace busway {

class FollowCamera : public Component {
 public:
  // The name its object carries, for the game to find it by.
  static constexpr std::string_view kObjectName = "VehicleCamera";

  Ref<Transform> target;
  float distance = 12.0f;
  float height = 4.5f;
  float offsetX = 0.0f;
  float offsetY = 1.5f;
  bool useOrbit = true;
  float orbitSpeed = 3.0f;       // degrees per unit of pointer axis
  float minOrbitY = -15.0f;      // degrees below the usual pitch
  float maxOrbitY = 60.0f;
  float followSharpness = 6.0f;  // 1/s: how quickly it catches up
  float orbitReturnRate = 90.0f; // degrees per second back behind the vehicle
  // The change-camera request switches views only when this is set; the chase
  // view stays otherwise.
  bool allowViewChange = false;
  // The top view looks this far ahead of the target, so it shows more of the
  // way ahead than of the way behind.
  float topLookAhead = 0.0f;

  enum class View { Chase, Top };
  View view() const { return view_; }
  // Cuts to the view at the next late step, without smoothing across.
  void set_view(View view) {
    view_ = view;
    snapped_ = false;
  }

  void SetTarget(GameObject* object);
  // Jumps to the resting place behind the target, without smoothing.
  void Snap();
  float orbitX() const { return orbitX_; }
  float orbitY() const { return orbitY_; }

  // The last enabled follow camera, or null.
  static FollowCamera* current();
  // The vehicle package's change-camera request, to the current camera.
  static void ChangeCamera();

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void RemapRefs(const RefRemap& remap) override { remap(target); }

 private:
  Vector3 Desired(const Transform& t) const;
  Vector3 LookPoint(const Transform& t) const;
  void Orbit(float dt);

  View view_ = View::Chase;
  float orbitX_ = 0.0f, orbitY_ = 0.0f;
  float yaw_ = 0.0f;  // smoothed heading of the target, degrees
  bool snapped_ = false;
};

}  // namespace busway
