#pragma once
// ContinuousCollision: whether a Box2D step needs its continuous collision
// (the time-of-impact pass that keeps a fast body from passing through a thin
// static). That pass tests every pair of a moving body's fixture and a static
// one whose boxes overlap, at every step, even where the body moves a sliver
// of the static's thickness: there the ordinary contact, found after the step,
// pushes it back out on the side it came from. Decided from the step's
// starting state alone, so the same state always steps the same way.

#include <vector>

#include <box2d/b2_collision.h>

class b2Body;
class b2Shape;
class b2World;

namespace busway {

// A body may move this share of the thinnest static it can reach in one step
// with the time-of-impact pass off. Below half, a body that sinks into a
// static is still nearer the face it came through than the far one, so the
// contact pushes it back; the rest is margin for the speed the step adds.
inline constexpr float kContinuousShare = 0.4f;

// The narrowest width of a shape across any of its faces (a circle's diameter).
float ShapeThickness(const b2Shape& shape);

class ContinuousCollision {
 public:
  // True when some awake dynamic body could, in a step of dt, move more than
  // kContinuousShare of a non-sensor static shape in its reach, or when the
  // pass is needed for another reason (a bullet, an awake kinematic body).
  bool Needed(const b2World& world, float dt);
  // The statics changed (one came, went, moved or turned trigger): what was
  // found around the bodies no longer holds.
  void Forget() { regions_.clear(); }

 private:
  // The thinnest static shape inside a box around a body: looked up once for
  // a box some metres wider than the body's step, and reused while the body's
  // reach stays inside it, as a tree query every step costs about what the
  // pass it saves does.
  struct Region {
    b2AABB box;
    float thinnest;
  };
  static constexpr float kRegionMargin = 2.0f;
  static constexpr size_t kRegions = 4;

  bool MovesThroughThinStatic(const b2World& world, const b2Body& body, float dt);
  float ThinnestAround(const b2World& world, const b2AABB& reach);

  std::vector<Region> regions_;
  size_t nextRegion_ = 0;
};

}  // namespace busway
