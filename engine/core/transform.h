#pragma once
// Position, rotation and scale of a GameObject, relative to its parent.
// Children are ordered; SetParent keeps the world pose unless told otherwise.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace busway {

enum class Space { World, Self };

class Transform : public Component {
 public:
  Transform() = default;
  // A copy is not watched by whoever watches the original.
  Transform(const Transform& o)
      : Component(o),
        version_(o.version_),
        localPosition_(o.localPosition_),
        localRotation_(o.localRotation_),
        localScale_(o.localScale_) {}

  // Local pose.
  const Vector3& localPosition() const { return localPosition_; }
  void set_localPosition(const Vector3& p);
  const Quaternion& localRotation() const { return localRotation_; }
  void set_localRotation(const Quaternion& q);
  // For a rotation that already came out of Quaternion::normalized(): kept as
  // it is, so that turning many objects alike normalises once, not per object.
  void set_normalizedLocalRotation(const Quaternion& q) {
    localRotation_ = q;
    Changed();
  }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void set_localEulerAngles(const Vector3& e) { set_localRotation(Quaternion::Euler(e)); }
  const Vector3& localScale() const { return localScale_; }
  void set_localScale(const Vector3& s);

  // World pose.
  inline Vector3 position() const;
  void set_position(const Vector3& p);
  inline Quaternion rotation() const;
  void set_rotation(const Quaternion& q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void set_eulerAngles(const Vector3& e) { set_rotation(Quaternion::Euler(e)); }
  Vector3 lossyScale() const;
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }

  void Translate(const Vector3& delta, Space space = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
  void LookAt(const Vector3& worldPoint, const Vector3& up = Vector3::up());

  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(const Vector3& world) const;

  // Hierarchy.
  inline Transform* parent() const;  // defined below, inline: walks of the tree ask it at every link
  Transform* root() const;
  // Refused with a log line when `parent` is this transform or one of its
  // descendants. nullptr makes the object a root of its current scene.
  bool SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  // A direct child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* ancestor) const;

  // Goes up by one with every change of the local pose or of the parent, so a
  // system can tell "moved?" with one comparison. Parents' moves are not counted
  // here: ChainVersion folds in every ancestor (and which ones they are) up to,
  // not including, `stop` (the root when null), for when the world pose (or the
  // pose relative to `stop`) matters.
  uint32_t version() const { return version_; }
  uint64_t ChainVersion(const Transform* stop = nullptr) const;
  // Goes up by one with every change of any transform: a system that mirrors
  // many of them can tell with one comparison that none moved at all.
  static uint64_t changeSerial() { return changes_; }

  // A system that mirrors transforms elsewhere (the physics' static colliders)
  // watches them, and their ancestors, instead of polling them: the first
  // change of a watched transform since the world last handed its changes over
  // queues it there (World::TakeChangedTransforms). Counted, so watchers nest.
  void AddWatch() { ++watchers_; }
  void RemoveWatch() {
    if (watchers_ > 0) --watchers_;
  }
  bool watched() const { return watchers_ > 0; }

 private:
  friend class World;
  void Changed() {
    ++version_;
    ++changes_;
    if (watchers_ > 0 && !changeQueued_) QueueChange();
  }
  void QueueChange();

  static inline uint64_t changes_ = 0;  // main thread only, as every transform
  uint32_t version_ = 0;
  uint16_t watchers_ = 0;
  bool changeQueued_ = false;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
};

}  // namespace busway

#include "engine/core/game_object.h"

namespace busway {

inline Transform* Transform::parent() const {
  const GameObject* o = gameObject();
  const GameObject* p = o ? o->parent() : nullptr;
  return p ? p->transform() : nullptr;
}

// Inline too: a root (every body the physics moves, as a rule) answers at once.
inline Vector3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

inline Quaternion Transform::rotation() const {
  const Transform* p = parent();
  return p ? (p->rotation() * localRotation_).normalized() : localRotation_;
}

}  // namespace busway
