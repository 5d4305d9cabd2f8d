/*
 * Answers ray and sphere queries by asking the plane world of each scene in turn and merging what
 * they find. A query flattens its 3D input to plane coordinates, then a Box2D callback class
 * filters and judges the fixtures a world reports. Raycast keeps one nearest hit across the
 * worlds, while the sphere query fills one buffer from them all. Nothing is kept between calls,
 * and without a PhysicsSystem a query finds nothing.
 */
#include "engine/physics/physics.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/ground_plane.h"
#include "engine/physics/physics_scene.h"

namespace busway {
namespace {
// Box2D needs a finite segment; nothing in a level is this far away.
constexpr float kLongestRay = 1.0e5f;

// A layer outside 0 to 31 passes every mask, since shifting by it would be undefined. Layer 3
// tests the bit worth 8: mask 8 lets it in, mask 7 does not.
bool Wanted(const Collider* c, int layerMask, QueryTriggers triggers) {
  if (!c || !c->gameObject()) return false;
  if (triggers == QueryTriggers::Ignore && c->isTrigger()) return false;
  int layer = c->gameObject()->layer();
  return layer < 0 || layer > 31 || (layerMask & (1 << layer)) != 0;
}

Collider* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }

// Box2D reports fixtures in no order of distance; the returned fraction clips the ray, so the last
// one kept is the nearest.
class NearestHit : public b2RayCastCallback {
 public:
  NearestHit(int mask, QueryTriggers triggers) : mask_(mask), triggers_(triggers) {}
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    Collider* c = ColliderOf(fixture);
    if (!Wanted(c, mask_, triggers_)) return -1.0f;  // look through it
    collider = c;
    this->point = point;
    this->normal = normal;
    this->fraction = fraction;
    return fraction;  // only nearer hits from now on
  }
  Collider* collider = nullptr;
  b2Vec2 point, normal;
  float fraction = 1.0f;

 private:
  int mask_;
  QueryTriggers triggers_;
};

class SphereOverlap : public b2QueryCallback {
 public:
  SphereOverlap(const Vector3& center, float radius, int mask, QueryTriggers triggers, Collider** out, int capacity)
      : center_(center), radius_(radius), mask_(mask), triggers_(triggers), out_(out), capacity_(capacity) {}
  bool ReportFixture(b2Fixture* fixture) override {
    Collider* c = ColliderOf(fixture);
    if (!Wanted(c, mask_, triggers_)) return true;
    // Height first: the plane shape stands for a prism over the bounds' y range.
    Bounds b = c->bounds();
    // Vertical gap from the sphere's centre to the bounds, zero when the centre is within their
    // height. With bounds from 0 to 2, a centre at 3 and radius 1.25, dy is 1 and the slice's
    // radius is sqrt(1.5625 - 1) = 0.75. The check on dy also keeps the root from going negative.
    float dy = std::max({0.0f, b.min().y - center_.y, center_.y - b.max().y});
    if (dy > radius_) return true;
    b2CircleShape slice;
    slice.m_p = GroundPlane::ToPlane(center_);
    slice.m_radius = std::sqrt(radius_ * radius_ - dy * dy);
    b2Transform identity;
    identity.SetIdentity();
    // QueryAABB compares boxes alone, so the shapes are tested here. The slice is already in world
    // coordinates, hence the identity transform.
    if (!b2TestOverlap(&slice, 0, fixture->GetShape(), 0, identity, fixture->GetBody()->GetTransform())) return true;
    if (count < capacity_ && out_) out_[count] = c;
    ++count;
    // False ends the query once the buffer is full; without a buffer it runs on to count
    // everything.
    return !out_ || count < capacity_;
  }
  int count = 0;

 private:
  Vector3 center_;
  float radius_;
  int mask_;
  QueryTriggers triggers_;
  Collider** out_;
  int capacity_;
};

template <class F>
void ForEachWorld(F&& f) {
  if (PhysicsSystem* system = World::Get().FindSystem<PhysicsSystem>()) {
    system->ForEachScene([&](PhysicsScene& s) { f(s.world()); });
  }
}
}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit* hit,
                      int layerMask, QueryTriggers triggers) {
  if (!origin.isFinite() || !direction.isFinite() || std::isnan(maxDistance) || maxDistance < 0.0f) return false;
  b2Vec2 dir = GroundPlane::ToPlane(direction);
  float length = dir.Normalize();
  if (length < 1e-6f) return false;
  float reach = std::min(maxDistance, kLongestRay);
  // Box2D asserts on a ray of no length, so a zero distance stops here.
  if (reach <= 0.0f) return false;
  b2Vec2 from = GroundPlane::ToPlane(origin);
  b2Vec2 to = from + reach * dir;
  Collider* best = nullptr;
  float bestDistance = reach;
  b2Vec2 bestPoint, bestNormal;
  ForEachWorld([&](b2World& world) {
    NearestHit callback(layerMask, triggers);
    world.RayCast(&callback, from, to);
    // Every world is cast with the same segment, so scaled fractions compare: 0.25 of a reach of
    // 20 is 5. At equal distance the later world wins.
    if (callback.collider && callback.fraction * reach <= bestDistance) {
      best = callback.collider;
      bestDistance = callback.fraction * reach;
      bestPoint = callback.point;
      bestNormal = callback.normal;
    }
  });
  if (!best) return false;
  if (hit) {
    hit->collider = best;
    hit->distance = bestDistance;
    hit->point = GroundPlane::ToWorld(bestPoint, origin.y);
    hit->normal = GroundPlane::ToWorld(bestNormal);
  }
  return true;
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, Collider** results, int capacity,
                                   int layerMask, QueryTriggers triggers) {
  if (!center.isFinite() || !std::isfinite(radius) || radius < 0.0f || (results && capacity <= 0)) return 0;
  int found = 0;
  ForEachWorld([&](b2World& world) {
    if (results && found >= capacity) return;
    // Each world writes after the hits of those before it: with capacity 8 and 3 found, the next
    // gets results + 3 and room for 5.
    SphereOverlap callback(center, radius, layerMask, triggers, results ? results + found : nullptr,
                           results ? capacity - found : 0);
    b2AABB box;
    b2Vec2 c = GroundPlane::ToPlane(center);
    box.lowerBound = c - b2Vec2(radius, radius);
    box.upperBound = c + b2Vec2(radius, radius);
    world.QueryAABB(&callback, box);
    found += results ? std::min(callback.count, capacity - found) : callback.count;
  });
  return found;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggers triggers) {
  std::vector<Collider*> out;
  // The first pass counts and the second fills; the last resize trims the vector to what was
  // written.
  int n = OverlapSphereNonAlloc(center, radius, nullptr, 0, layerMask, triggers);
  if (n == 0) return out;
  out.resize(static_cast<size_t>(n));
  out.resize(static_cast<size_t>(OverlapSphereNonAlloc(center, radius, out.data(), n, layerMask, triggers)));
  return out;
}

}  // namespace busway
