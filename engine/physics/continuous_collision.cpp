#include "engine/physics/continuous_collision.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

namespace busway {
namespace {

// The non-sensor statics whose shapes can reach into a box.
struct StaticsInBox : b2QueryCallback {
  b2AABB box;
  b2Transform world;  // the box is the world's
  std::vector<const b2Fixture*>* found = nullptr;
  bool ReportFixture(b2Fixture* f) override {
    if (f->IsSensor() || f->GetBody()->GetType() != b2_staticBody) return true;
    if (ShapeReaches(*f, world, box)) found->push_back(f);  // not for its fattened box alone
    return true;
  }
};

bool Contains(const b2AABB& outer, const b2AABB& inner) {
  return outer.lowerBound.x <= inner.lowerBound.x && outer.lowerBound.y <= inner.lowerBound.y &&
         inner.upperBound.x <= outer.upperBound.x && inner.upperBound.y <= outer.upperBound.y;
}

b2AABB Grown(const b2AABB& box, float by) {
  b2AABB grown;
  grown.lowerBound = box.lowerBound - b2Vec2(by, by);
  grown.upperBound = box.upperBound + b2Vec2(by, by);
  return grown;
}

// How far any point of the body can travel in dt at its present speed and spin.
float Reach(const b2Body& body, const b2AABB& box, float dt) {
  const b2Vec2 centre = body.GetWorldCenter();
  const b2Vec2 corner{std::max(std::fabs(box.lowerBound.x - centre.x), std::fabs(box.upperBound.x - centre.x)),
                      std::max(std::fabs(box.lowerBound.y - centre.y), std::fabs(box.upperBound.y - centre.y))};
  return (body.GetLinearVelocity().Length() + std::fabs(body.GetAngularVelocity()) * corner.Length()) * dt;
}

// The body's box in its own frame, as tight as its shapes: a bus turned along
// a bend has a world box metres wider than itself.
b2AABB OwnBox(const b2Body& body) {
  b2Transform self;
  self.SetIdentity();
  const b2Fixture* f = body.GetFixtureList();
  b2AABB own;
  f->GetShape()->ComputeAABB(&own, self, 0);
  for (f = f->GetNext(); f; f = f->GetNext()) {
    b2AABB shape;
    f->GetShape()->ComputeAABB(&shape, self, 0);
    own.Combine(shape);
  }
  return own;
}

}  // namespace

float ShapeThickness(const b2Shape& shape) {
  if (shape.GetType() != b2Shape::e_polygon) return 2.0f * shape.m_radius;  // a circle; an edge has no inside
  const auto& polygon = static_cast<const b2PolygonShape&>(shape);
  float thinnest = INFINITY;
  for (int i = 0; i < polygon.m_count; ++i) {
    float width = 0.0f;
    for (int j = 0; j < polygon.m_count; ++j) {
      width = std::max(width, -b2Dot(polygon.m_normals[i], polygon.m_vertices[j] - polygon.m_vertices[i]));
    }
    thinnest = std::min(thinnest, width);
  }
  return thinnest + 2.0f * polygon.m_radius;
}

bool ShapeReaches(const b2Fixture& fixture, const b2Transform& frame, const b2AABB& box) {
  const b2Transform xf = b2MulT(frame, fixture.GetBody()->GetTransform());  // the shape's place in the frame
  const b2Vec2 centre = 0.5f * (box.lowerBound + box.upperBound);
  const b2Vec2 half = 0.5f * (box.upperBound - box.lowerBound);
  const b2Shape& shape = *fixture.GetShape();
  if (shape.GetType() == b2Shape::e_circle) {
    const b2Vec2 d = b2Mul(xf, static_cast<const b2CircleShape&>(shape).m_p) - centre;
    const float dx = std::max(std::fabs(d.x) - half.x, 0.0f), dy = std::max(std::fabs(d.y) - half.y, 0.0f);
    return dx * dx + dy * dy <= shape.m_radius * shape.m_radius;
  }
  if (shape.GetType() != b2Shape::e_polygon) return true;  // an edge or a chain: no inside to sink into
  // Two convex shapes are apart when the faces of one of them part them: the
  // box's own axes first, then the polygon's faces.
  const auto& polygon = static_cast<const b2PolygonShape&>(shape);
  const float r = polygon.m_radius;
  b2Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
  b2Vec2 vertices[b2_maxPolygonVertices];
  for (int i = 0; i < polygon.m_count; ++i) {
    vertices[i] = b2Mul(xf, polygon.m_vertices[i]);
    lo = b2Min(lo, vertices[i]);
    hi = b2Max(hi, vertices[i]);
  }
  if (lo.x - r > box.upperBound.x || hi.x + r < box.lowerBound.x || lo.y - r > box.upperBound.y ||
      hi.y + r < box.lowerBound.y) {
    return false;
  }
  for (int i = 0; i < polygon.m_count; ++i) {
    const b2Vec2 n = b2Mul(xf.q, polygon.m_normals[i]);
    const float nearest = b2Dot(n, centre - vertices[i]) - (std::fabs(n.x) * half.x + std::fabs(n.y) * half.y);
    if (nearest > r) return false;
  }
  return true;
}

bool ContinuousCollision::Needed(const b2World& world, float dt) {
  for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
    if (!body->IsAwake() || !body->IsEnabled()) continue;
    switch (body->GetType()) {
      case b2_staticBody: break;
      // A kinematic body closes on the dynamic ones at its own speed, and a
      // teleported one lands where no region looked.
      case b2_kinematicBody:
        if (body->GetFixtureList()) return true;
        break;
      case b2_dynamicBody:
        if (body->IsBullet() || MovesThroughThinStatic(world, *body, dt)) return true;
        break;
    }
  }
  return false;
}

bool ContinuousCollision::MovesThroughThinStatic(const b2World& world, const b2Body& body, float dt) {
  const b2Fixture* f = body.GetFixtureList();
  if (!f) return false;
  b2AABB box = f->GetAABB(0);
  for (f = f->GetNext(); f; f = f->GetNext()) box.Combine(f->GetAABB(0));
  const float reach = Reach(body, box, dt);
  if (reach <= 0.0f) return false;
  bool measured = false;
  b2AABB own;
  for (const Static& s : RegionAround(world, Grown(box, reach)).statics) {
    // The body sinks into a static at most as far as its step outreaches the
    // gap between them: more than the share only where the static is nearer
    // than `deeper`. Thinnest first: once one is thick enough that no gap
    // matters, all the rest are.
    const float deeper = reach - kContinuousShare * s.thickness;
    if (deeper <= 0.0f) return false;
    if (!measured) own = OwnBox(body), measured = true;
    if (ShapeReaches(*s.fixture, body.GetTransform(), Grown(own, deeper))) return true;
  }
  return false;
}

const ContinuousCollision::Region& ContinuousCollision::RegionAround(const b2World& world, const b2AABB& reach) {
  for (size_t i = 0; i < regionCount_; ++i) {
    if (Contains(regions_[i].box, reach)) return regions_[i];
  }
  Region* region = nullptr;
  if (regionCount_ < kRegions) {
    region = &regions_[regionCount_++];
  } else {
    region = &regions_[nextRegion_];
    nextRegion_ = (nextRegion_ + 1) % kRegions;
  }
  region->box = Grown(reach, kRegionMargin);
  found_.clear();
  StaticsInBox query;
  query.box = region->box;
  query.world.SetIdentity();
  query.found = &found_;
  world.QueryAABB(&query, query.box);
  region->statics.clear();
  for (const b2Fixture* fixture : found_) region->statics.push_back({fixture, ShapeThickness(*fixture->GetShape())});
  std::stable_sort(region->statics.begin(), region->statics.end(),
                   [](const Static& a, const Static& b) { return a.thickness < b.thickness; });
  return *region;
}

}  // namespace busway
