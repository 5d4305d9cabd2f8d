#pragma once
// ContinuousCollision: whether a Box2D step needs its continuous collision
// (the time-of-impact pass that keeps a fast body from passing through a thin
// static). That pass tests every pair of a moving body's fixture and a static
// one whose boxes overlap, at every step, even where the body moves a sliver
// of the static's thickness: there the ordinary contact, found after the step,
// pushes it back out on the side it came from. What counts is how deep a body
// can sink into a static in one step: its reach less the gap between them, so
// a bus driving past a cone at a hand's breadth needs no pass, one about to
// touch it fast does. Decided from the step's starting state alone, so the
// same state always steps the same way.

#include <vector>

#include <box2d/b2_collision.h>
#include <box2d/b2_math.h>

class b2Body;
class b2Fixture;
class b2Shape;
class b2World;

namespace busway {

// A body may sink this share of a static's thickness into it in one step with
// the time-of-impact pass off. Below half, a body that sinks into a
// static is still nearer the face it came through than the far one, so the
// contact pushes it back; the rest is margin for the speed the step adds.
inline constexpr float kContinuousShare = 0.4f;

// The narrowest width of a shape across any of its faces (a circle's diameter).
float ShapeThickness(const b2Shape& shape);
// Whether a fixture's shape reaches into a box, the box square to `frame`
// (given in its coordinates): false only when a face of either (or a
// circle's distance) keeps them apart, a sharper answer than the fixture's
// own box gives for a wall turned along a bend.
bool ShapeReaches(const b2Fixture& fixture, const b2Transform& frame, const b2AABB& box);

class ContinuousCollision {
 public:
  // True when some awake dynamic body could, in a step of dt, sink more than
  // kContinuousShare of a non-sensor static shape's thickness into it, or when
  // the pass is needed for another reason (a bullet, an awake kinematic body).
  bool Needed(const b2World& world, float dt);
  // The statics changed (one came, went, moved or turned trigger): what was
  // found around the bodies no longer holds.
  void Forget() { regionCount_ = 0; }

 private:
  // The non-sensor statics inside a box around a body, thinnest first: looked
  // up once for a box some metres wider than the body's step, and reused while
  // the body's reach stays inside it, as a tree query every step costs about
  // what the pass it saves does. Each step then weighs only the statics the
  // body can actually reach in it: one merely near, past the step's reach,
  // cannot be passed through and leaves the pass off.
  struct Static {
    const b2Fixture* fixture;
    float thickness;
  };
  struct Region {
    b2AABB box;
    std::vector<Static> statics;
  };
  static constexpr float kRegionMargin = 2.0f;
  static constexpr size_t kRegions = 4;

  bool MovesThroughThinStatic(const b2World& world, const b2Body& body, float dt);
  const Region& RegionAround(const b2World& world, const b2AABB& reach);

  // kRegions slots, the first regionCount_ in use; their lists keep their
  // storage when forgotten, so a running scene allocates nothing here.
  std::vector<Region> regions_ = std::vector<Region>(kRegions);
  size_t regionCount_ = 0, nextRegion_ = 0;
  std::vector<const b2Fixture*> found_;  // a query's answer, kept for its storage
};

}  // namespace busway
