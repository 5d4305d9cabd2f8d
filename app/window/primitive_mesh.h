#pragma once
// Triangle meshes of the engine's primitive shapes, made once and drawn for
// every renderer of that shape. Each fits the unit cube centred on its origin,
// as MeshRenderer describes: Box 1x1x1, Cylinder and Cone of diameter 1 and
// height 1 along y (the cone's tip up), Plane 1x1 in x-z facing +y, Sphere of
// diameter 1.

#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh_renderer.h"

namespace busway {

// Positions go to OpenGL as packed arrays of three floats.
static_assert(sizeof(Vector3) == 3 * sizeof(float));

struct PrimitiveMesh {
  // Three vertices a triangle, each with its own normal (flat faces, smooth sides).
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;

  static PrimitiveMesh Build(PrimitiveType shape);

  void AddTriangle(Vector3 a, Vector3 b, Vector3 c, Vector3 na, Vector3 nb, Vector3 nc);
  void AddFlatTriangle(Vector3 a, Vector3 b, Vector3 c, Vector3 normal) { AddTriangle(a, b, c, normal, normal, normal); }
  size_t vertexCount() const { return positions.size(); }
};

}  // namespace busway
