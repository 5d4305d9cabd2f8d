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

struct ThinnestInBox : b2QueryCallback {
  b2AABB box;
  float thinnest = INFINITY;
  bool ReportFixture(b2Fixture* f) override {
    if (f->IsSensor() || f->GetBody()->GetType() != b2_staticBody) return true;
    if (!b2TestOverlap(f->GetAABB(0), box)) return true;  // only its fattened box reaches
    thinnest = std::min(thinnest, ShapeThickness(*f->GetShape()));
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
  return reach > kContinuousShare * ThinnestAround(world, Grown(box, reach));
}

float ContinuousCollision::ThinnestAround(const b2World& world, const b2AABB& reach) {
  for (const Region& region : regions_) {
    if (Contains(region.box, reach)) return region.thinnest;
  }
  ThinnestInBox query;
  query.box = Grown(reach, kRegionMargin);
  world.QueryAABB(&query, query.box);
  const Region region{query.box, query.thinnest};
  if (regions_.size() < kRegions) {
    regions_.push_back(region);
  } else {
    regions_[nextRegion_] = region;
    nextRegion_ = (nextRegion_ + 1) % kRegions;
  }
  return region.thinnest;
}

}  // namespace busway
