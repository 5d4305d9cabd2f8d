#pragma once
// Physics on the ground plane, over Box2D. The module in one include.
//
// World x-z is the plane (y up, z forward, left-handed); yaw is degrees about
// y, positive turning +z toward +x. Each loaded scene (the active one and the
// persistent one) has its own plane world, made on first use and dropped when
// the scene unloads.
//
//   Rigidbody          a dynamic or kinematic body; forces, velocity, teleports
//   Collider           BoxCollider, SphereCollider (CircleCollider): fixtures of
//                      the nearest Rigidbody up the hierarchy, else of the
//                      scene's one static body;
//                      isTrigger makes a sensor
//   Collision          what OnCollisionEnter receives
//   PhysicsSystem      steps the worlds in the fixed step and dispatches the
//                      contacts collected during the step, after it
//   Physics            queries: Raycast, OverlapSphere
//
// Per fixed step: bodies whose transform was moved by game code are
// teleported there; colliders moved, scaled or re-parented (they or an
// ancestor) follow, and are rebuilt where their shape or body changed; the
// world steps once, body poses are written back to the transforms (keeping
// their y, pitch and roll), then OnCollisionEnter, OnTriggerEnter and
// OnTriggerExit run on the enabled components of both objects (and of the
// Rigidbody's object, when the collider is on a child). Change stamps of the
// transforms tell what moved, so an unmoved collider costs one comparison.

#include <vector>

#include "engine/core/math.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace busway {

struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point;   // on the plane, at the ray origin's height
  Vector3 normal;  // of the surface hit, in the plane
  float distance = 0.0f;  // along the plane from the origin

  GameObject* gameObject() const;
  Transform* transform() const;
  Rigidbody* rigidbody() const;
};

enum class QueryTriggers { Collide, Ignore };

inline constexpr int kAllLayers = ~0;

class Physics {
 public:
  // The nearest collider along the ray, in the plane: the direction's y is
  // dropped, so the ray runs level at the origin's height. A ray starting
  // inside a shape does not hit that shape. A direction with no plane part,
  // a negative distance or a non-finite argument hits nothing.
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
                      RaycastHit* hit = nullptr, int layerMask = kAllLayers,
                      QueryTriggers triggers = QueryTriggers::Collide);
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                      float maxDistance = Mathf::Infinity) {
    return Raycast(origin, direction, maxDistance, hit);
  }

  // Every collider whose shape meets the sphere: in the plane, and by the
  // height range of its bounds.
  static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::Collide);
  // The same into a caller's buffer, without allocating; returns how many.
  static int OverlapSphereNonAlloc(const Vector3& center, float radius, Collider** results, int capacity,
                                   int layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
};

}  // namespace busway
