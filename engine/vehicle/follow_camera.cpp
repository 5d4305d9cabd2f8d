/*
 * Places a camera behind or above a target and smooths its way there. Enabled cameras sit in one
 * shared list whose newest usable entry is the current one. Each LateUpdate cuts to the target if
 * a snap is pending, updates the orbit, eases the heading, and then eases the position toward
 * Desired while facing LookPoint. Both of those read the heading and orbit, so these must be
 * updated first.
 */
#include "engine/vehicle/follow_camera.h"

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/static_state.h"
#include "engine/core/time.h"

namespace busway {

namespace {
std::vector<Ref<FollowCamera>>& Enabled() {
  static std::vector<Ref<FollowCamera>> list;
  return list;
}
const bool kRegistered = [] {
  StaticState::Register("FollowCamera.enabled", [] { Enabled().clear(); });
  return true;
}();

// Heading in degrees, 0 along +z and 90 along +x. The target's pitch does not enter it.
float HeadingOf(const Transform& t) {
  Vector3 f = t.forward();
  return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

void Forget(FollowCamera* camera) {
  auto& list = Enabled();
  // Runs backwards so that an erase does not shift entries still to be visited. Empty references
  // are dropped on the way.
  for (size_t i = list.size(); i-- > 0;) {
    if (!list[i] || list[i].get() == camera) list.erase(list.begin() + static_cast<long>(i));
  }
}
}  // namespace

void FollowCamera::OnEnable() {
  (void)kRegistered;
  // Removing first avoids a duplicate and moves a re-enabled camera to the end, which makes it the
  // current one.
  Forget(this);
  Enabled().push_back(this);
  snapped_ = false;
}

void FollowCamera::OnDisable() { Forget(this); }

FollowCamera* FollowCamera::current() {
  auto& list = Enabled();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (FollowCamera* c = it->get(); c && c->isActiveAndEnabled()) return c;
  }
  return nullptr;
}

void FollowCamera::ChangeCamera() {
  FollowCamera* c = current();
  if (!c || !c->allowViewChange) return;
  // Leaves snapped_ alone, so the camera glides to the other view, where set_view would cut to it.
  c->view_ = c->view_ == View::Chase ? View::Top : View::Chase;
}

void FollowCamera::SetTarget(GameObject* object) {
  target = object ? object->transform() : nullptr;
  snapped_ = false;
}

Vector3 FollowCamera::Desired(const Transform& t) const {
  float yaw = (yaw_ + orbitX_) * Mathf::Deg2Rad;
  Vector3 back{-std::sin(yaw), 0.0f, -std::cos(yaw)};
  Vector3 side{std::cos(yaw), 0.0f, -std::sin(yaw)};
  if (view_ == View::Top) {
    // With distance 12 the camera is 30 up and 2.4 behind its look-ahead point. That small setback
    // keeps the view from pointing straight down, where its heading would be undefined. The
    // vertical orbit and offsetX play no part here.
    return t.position() - back * topLookAhead + back * (distance * 0.2f) + Vector3::up() * (distance * 2.5f);
  }
  // Orbiting up and down swings the camera over a sphere around the target.
  float pitch = Mathf::Clamp(std::atan2(height, std::max(distance, 0.01f)) * Mathf::Rad2Deg + orbitY_, -80.0f, 85.0f);
  // Pitch and reach are distance and height in polar form: 12 and 4.5 give about 20.6 degrees and
  // 12.8, which lands back on 12 behind and 4.5 up when orbitY_ is 0.
  float reach = std::sqrt(distance * distance + height * height);
  float p = pitch * Mathf::Deg2Rad;
  return t.position() + back * (reach * std::cos(p)) + Vector3::up() * (reach * std::sin(p)) + side * offsetX;
}

Vector3 FollowCamera::LookPoint(const Transform& t) const {
  Vector3 at = t.position() + Vector3::up() * offsetY;
  if (view_ != View::Top) return at;
  float yaw = (yaw_ + orbitX_) * Mathf::Deg2Rad;
  return at + Vector3{std::sin(yaw), 0.0f, std::cos(yaw)} * topLookAhead;
}

void FollowCamera::Orbit(float dt) {
  if (!useOrbit) {
    orbitX_ = orbitY_ = 0.0f;
    return;
  }
  // The press itself is no drag: the pointer may have jumped there.
  if (Input::GetMouseButton(0) && !Input::GetMouseButtonDown(0)) {
    // Wrapped to -180..180 so the swing later returns the short way: 190 becomes -170.
    orbitX_ = Mathf::Repeat(orbitX_ + Input::GetAxis("Mouse X") * orbitSpeed + 180.0f, 360.0f) - 180.0f;
    orbitY_ = Mathf::Clamp(orbitY_ - Input::GetAxis("Mouse Y") * orbitSpeed, minOrbitY, maxOrbitY);
    return;
  }
  orbitX_ = Mathf::MoveTowards(orbitX_, 0.0f, orbitReturnRate * dt);
  orbitY_ = Mathf::MoveTowards(orbitY_, 0.0f, orbitReturnRate * dt);
}

void FollowCamera::Snap() {
  Transform* t = target.get();
  // Without a target snapped_ stays false, so the cut still happens once there is one.
  if (!t) return;
  yaw_ = HeadingOf(*t);
  Vector3 at = Desired(*t);
  transform()->SetPositionAndRotation(at, Quaternion::LookRotation(LookPoint(*t) - at));
  snapped_ = true;
}

void FollowCamera::LateUpdate() {
  Transform* t = target.get();
  if (!t) return;
  if (!snapped_) Snap();
  float dt = Time::deltaTime();
  Orbit(dt);
  // An exponential blend makes the easing independent of frame rate: at sharpness 6 and 1/60 s it
  // is about 0.095, and two half steps cover as much as one whole step.
  float blend = 1.0f - std::exp(-std::max(followSharpness, 0.0f) * dt);
  yaw_ = Mathf::LerpAngle(yaw_, HeadingOf(*t), blend);
  Vector3 at = Vector3::Lerp(transform()->position(), Desired(*t), blend);
  Vector3 look = LookPoint(*t) - at;
  // A look vector of nearly zero length has no direction, so the old rotation is kept.
  transform()->SetPositionAndRotation(at, look.sqrMagnitude() > 1e-6f ? Quaternion::LookRotation(look)
                                                                      : transform()->rotation());
}

}  // namespace busway
