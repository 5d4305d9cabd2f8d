/*
 * Keeps each object's pose relative to its parent and works out world values by walking the parent
 * chain, with no cached matrices. World setters turn their value into the parent's space before
 * storing it, so the parents' poses must be up to date first. Pose changes end in Changed, which
 * raises the version and queues a watched transform with the World. Reparenting moves the owning
 * pointer between child or root lists, then lets the World run the hooks if the object's active
 * state changed.
 */
#include "engine/core/transform.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace busway {
namespace {
// Returns false so that it can end a check such as "ok || Refuse(...)"; the plain setters ignore
// the result.
bool Refuse(const char* what, const GameObject* o) {
  Log::Error(std::string("refused a non-finite ") + what + " for \"" + (o ? o->name() : "?") + "\"");
  return false;
}
Vector3 SafeInverse(const Vector3& s) {
  // A flattened axis inverts to 0 instead of infinity, which keeps results finite: (2, 0, 4) gives
  // (0.5, 0, 0.25).
  auto inv = [](float v) { return std::fabs(v) < 1e-12f ? 0.0f : 1.0f / v; };
  return {inv(s.x), inv(s.y), inv(s.z)};
}
}  // namespace

void Transform::set_localPosition(const Vector3& p) {
  if (!p.isFinite()) {
    Refuse("position", gameObject());
    return;
  }
  localPosition_ = p;
  Changed();
}

void Transform::set_localRotation(const Quaternion& q) {
  if (!q.isFinite()) {
    Refuse("rotation", gameObject());
    return;
  }
  localRotation_ = q.normalized();
  Changed();
}

void Transform::set_localScale(const Vector3& s) {
  if (!s.isFinite()) {
    Refuse("scale", gameObject());
    return;
  }
  localScale_ = s;
  Changed();
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return const_cast<Transform*>(t);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  // Scale, then rotation, then position, then the same again in each ancestor. With scale 2, no
  // rotation and position (5, 0, 0), the point (1, 0, 0) becomes (7, 0, 0).
  Vector3 p = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
  Transform* parentT = parent();
  return parentT ? parentT->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  Transform* parentT = parent();
  // The outermost ancestor is undone first, then each link down to this one, in the reverse order
  // of TransformPoint. An axis scaled to zero cannot be recovered and comes back as 0.
  Vector3 inParent = parentT ? parentT->InverseTransformPoint(world) : world;
  return Vector3::Scale(SafeInverse(localScale_), Quaternion::Inverse(localRotation_) * (inParent - localPosition_));
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
  return Quaternion::Inverse(rotation()) * world;
}

void Transform::set_position(const Vector3& p) {
  if (!p.isFinite()) {
    Refuse("position", gameObject());
    return;
  }
  Transform* parentT = parent();
  localPosition_ = parentT ? parentT->InverseTransformPoint(p) : p;
  Changed();
}

void Transform::set_rotation(const Quaternion& q) {
  if (!q.isFinite()) {
    Refuse("rotation", gameObject());
    return;
  }
  Transform* parentT = parent();
  // World rotation is parent times local, so the parent's inverse goes on the left; quaternion
  // products do not commute.
  localRotation_ = parentT ? (Quaternion::Inverse(parentT->rotation()) * q).normalized() : q.normalized();
  Changed();
}

Vector3 Transform::lossyScale() const {
  Transform* parentT = parent();
  // Multiplied axis by axis without regard to rotation, so it is only approximate under a rotated
  // parent with uneven scale.
  return parentT ? Vector3::Scale(parentT->lossyScale(), localScale_) : localScale_;
}

// Both at once, counted as one change: the physics writes every moving body
// this way after each step.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  // Each half is checked by itself: a bad rotation is logged and dropped while a good position is
  // still applied.
  const bool positionOk = p.isFinite() || Refuse("position", gameObject());
  const bool rotationOk = q.isFinite() || Refuse("rotation", gameObject());
  if (!positionOk && !rotationOk) return;
  Transform* parentT = parent();
  if (positionOk) localPosition_ = parentT ? parentT->InverseTransformPoint(p) : p;
  if (rotationOk) {
    localRotation_ = parentT ? (Quaternion::Inverse(parentT->rotation()) * q).normalized() : q.normalized();
  }
  Changed();
}

void Transform::Translate(const Vector3& delta, Space space) {
  // A Self delta is turned but not scaled, so its length is in world units even under a scaled
  // parent.
  set_position(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(const Vector3& euler, Space space) {
  Quaternion r = Quaternion::Euler(euler);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    set_localRotation(localRotation_ * r);
  } else {
    set_rotation(r * rotation());
  }
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
  Vector3 dir = worldPoint - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
  if (dir.sqrMagnitude() < 1e-12f) return;
  set_rotation(Quaternion::LookRotation(dir, up));
}

void Transform::QueueChange() {
  // Stays set until TakeChangedTransforms clears it, so further changes do not queue the transform
  // twice.
  changeQueued_ = true;
  World::Get().QueueChangedTransform(this);
}

uint64_t Transform::ChainVersion(const Transform* stop) const {
  // Mixes each link's identity with its version, in order: a plain sum could
  // come out the same after a move under another parent.
  uint64_t h = 0x9e3779b97f4a7c15u;
  // A `stop` that is not on the chain has no effect: the walk ends at the root. Addresses go into
  // the hash, so values compare only within one run.
  for (const Transform* t = this; t && t != stop; t = t->parent()) {
    h ^= reinterpret_cast<uintptr_t>(t) + t->version_;
    h *= 0xff51afd7ed558ccdu;
    h ^= h >> 33;
  }
  return h;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  // Starts at this transform, which thus counts as its own child; SetParent relies on that to
  // refuse itself as parent.
  for (const Transform* t = this; t; t = t->parent()) {
    if (t == ancestor) return true;
  }
  return false;
}

bool Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* self = gameObject();
  if (newParent == parent()) return true;
  if (newParent && newParent->IsChildOf(this)) {
    Log::Error("cannot put \"" + self->name() + "\" under \"" + newParent->gameObject()->name() +
               "\": it is that object itself or one of its descendants");
    return false;
  }
  World& world = World::Get();
  // Pose, scene and active state all depend on the old parent, so they are read before the detach.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  Scene* oldScene = self->scene();
  bool wasActive = self->activeInHierarchy();

  std::unique_ptr<GameObject> owned = world.DetachFromParent(self);
  if (!owned) return false;
  if (newParent) {
    GameObject* p = newParent->gameObject();
    owned->parent_ = p;
    // Only roots carry a scene pointer; DetachFromParent picks the list by parent_ first.
    owned->scene_ = nullptr;
    p->children_.push_back(std::move(owned));
  } else {
    owned->parent_ = nullptr;
    owned->scene_ = oldScene;
    oldScene->roots_.push_back(std::move(owned));
  }
  if (worldPositionStays) {
    set_position(worldPos);
    set_rotation(worldRot);
    Transform* p = parent();
    // Divides out the new parent's scale: a world scale of 6 under a parent of 3 becomes 2.
    // Written directly, it is counted by the Changed below, which also records the new parent when
    // the local pose is kept.
    localScale_ = p ? Vector3::Scale(worldScale, SafeInverse(p->lossyScale())) : worldScale;
  }
  Changed();
  bool isActive = self->activeInHierarchy();
  if (wasActive && !isActive) {
    // Already moved: run the disable hooks on the object where it now is.
    world.Deactivate(self);
  } else if (!wasActive && isActive) {
    world.Activate(self);
  }
  return true;
}

int Transform::childCount() const { return static_cast<int>(gameObject()->children().size()); }

Transform* Transform::GetChild(int index) const {
  auto& c = gameObject()->children();
  if (index < 0 || index >= static_cast<int>(c.size())) {
    Log::Error("Transform child out of bounds: " + std::to_string(index) + " of \"" + gameObject()->name() + "\"");
    return nullptr;
  }
  return c[static_cast<size_t>(index)]->transform();
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty() && t) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    // The first child with the name wins, with no going back: for "Arm/Hand" a second Arm is not
    // tried if the first has no Hand. An empty path gives this transform itself.
    for (auto& child : t->gameObject()->children()) {
      if (child->name() == name) {
        next = child->transform();
        break;
      }
    }
    t = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
  GameObject* self = gameObject();
  auto& list = self->parent() ? self->parent()->children() : self->scene()->roots();
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == self) return static_cast<int>(i);
  }
  return -1;
}

void Transform::SetSiblingIndex(int index) {
  GameObject* self = gameObject();
  auto& list = self->parent() ? self->parent()->children_ : self->scene()->roots_;
  int from = GetSiblingIndex();
  if (from < 0) return;
  // The index is the final place, after removal: moving A to 2 in A B C D gives B C A D. Clamping
  // lets SetAsLastSibling pass INT32_MAX. Order is no part of the pose, so the version stays.
  int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  auto owned = std::move(list[static_cast<size_t>(from)]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, std::move(owned));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(INT32_MAX); }

}  // namespace busway
