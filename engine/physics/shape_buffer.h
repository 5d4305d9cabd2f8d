#pragma once
// Room for the one plane shape a collider hands to its fixture.

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

namespace busway {

struct ShapeBuffer {
  b2PolygonShape polygon;
  b2CircleShape circle;
  const b2Shape* shape = nullptr;
};

}  // namespace busway
