/*
 * Generates unit-sized box, plane, cylinder, cone and sphere meshes as plain triangle lists, with
 * no vertices shared between triangles. Build hands an empty mesh to one builder, which computes
 * corner points and appends them through AddTriangle, directly or by way of the flat helpers.
 * Corners are ordered so that (b - a) x (c - a) points out of the shape, and a change to a builder
 * has to keep that order.
 */
#include "app/window/primitive_mesh.h"

#include <cmath>

namespace busway {
namespace {

constexpr int kSegments = 24;  // round enough at game distances, cheap under a software renderer
constexpr int kRings = 12;
constexpr float kHalf = 0.5f;

// Points lie 15 degrees apart around the y axis: i = 0 is on +x and i = 6 on +z. Passing i =
// kSegments comes back to the start, up to rounding, so callers can use i + 1 without wrapping.
Vector3 Ring(int i, float y, float radius) {
  float a = 2.0f * Mathf::PI * static_cast<float>(i) / kSegments;
  return {std::cos(a) * radius, y, std::sin(a) * radius};
}

// The corners must go round the edge in order, since the quad is cut along a-c.
void AddQuad(PrimitiveMesh& mesh, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
  mesh.AddFlatTriangle(a, b, c, normal);
  mesh.AddFlatTriangle(a, c, d, normal);
}

void BuildBox(PrimitiveMesh& mesh) {
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {-1.0f, 1.0f}) {
      Vector3 n, u, v;
      (axis == 0 ? n.x : axis == 1 ? n.y : n.z) = sign;
      (axis == 0 ? u.y : axis == 1 ? u.z : u.x) = kHalf;
      (axis == 0 ? v.z : axis == 1 ? v.x : v.y) = kHalf;
      Vector3 c = n * kHalf;
      // u x v points along +axis: the faces on the minus side run the other way round.
      if (sign > 0) AddQuad(mesh, c - u - v, c + u - v, c + u + v, c - u + v, n);
      else AddQuad(mesh, c - u - v, c - u + v, c + u + v, c + u - v, n);
    }
  }
}

void BuildPlane(PrimitiveMesh& mesh) {
  AddQuad(mesh, {-kHalf, 0, -kHalf}, {-kHalf, 0, kHalf}, {kHalf, 0, kHalf}, {kHalf, 0, -kHalf}, Vector3::up());
}

// The ring runs clockwise seen from above, so a disc facing up takes it backwards.
void AddDisc(PrimitiveMesh& mesh, float y, Vector3 normal) {
  Vector3 centre{0, y, 0};
  for (int i = 0; i < kSegments; ++i) {
    if (normal.y > 0) mesh.AddFlatTriangle(centre, Ring(i + 1, y, kHalf), Ring(i, y, kHalf), normal);
    else mesh.AddFlatTriangle(centre, Ring(i, y, kHalf), Ring(i + 1, y, kHalf), normal);
  }
}

void BuildCylinder(PrimitiveMesh& mesh) {
  for (int i = 0; i < kSegments; ++i) {
    Vector3 b0 = Ring(i, -kHalf, kHalf), b1 = Ring(i + 1, -kHalf, kHalf);
    Vector3 t0 = Ring(i, kHalf, kHalf), t1 = Ring(i + 1, kHalf, kHalf);
    // Radius 1 at height 0 makes these unit normals pointing straight out; neighbouring segments
    // get the same ones, so the side shades smoothly.
    Vector3 n0 = Ring(i, 0, 1), n1 = Ring(i + 1, 0, 1);
    mesh.AddTriangle(b0, t1, b1, n0, n1, n1);
    mesh.AddTriangle(b0, t0, t1, n0, n0, n1);
  }
  AddDisc(mesh, kHalf, Vector3::up());
  AddDisc(mesh, -kHalf, Vector3::down());
}

void BuildCone(PrimitiveMesh& mesh) {
  Vector3 tip{0, kHalf, 0};
  // The side leans: its normal rises by radius over height (0.5 / 1).
  for (int i = 0; i < kSegments; ++i) {
    Vector3 n0 = (Ring(i, 0.5f, 1)).normalized(), n1 = (Ring(i + 1, 0.5f, 1)).normalized();
    // The tip has no single normal, so each side triangle uses the mean of its two base normals
    // there.
    Vector3 nTip = (n0 + n1).normalized();
    mesh.AddTriangle(Ring(i, -kHalf, kHalf), tip, Ring(i + 1, -kHalf, kHalf), n0, nTip, n1);
  }
  AddDisc(mesh, -kHalf, Vector3::down());
}

Vector3 SpherePoint(int ring, int segment) {
  float polar = Mathf::PI * static_cast<float>(ring) / kRings;
  float y = std::cos(polar), r = std::sin(polar);
  return Ring(segment, y, r);  // on the unit sphere: the normal too
}

void BuildSphere(PrimitiveMesh& mesh) {
  for (int ring = 0; ring < kRings; ++ring) {
    for (int s = 0; s < kSegments; ++s) {
      Vector3 a = SpherePoint(ring, s), b = SpherePoint(ring, s + 1);
      Vector3 c = SpherePoint(ring + 1, s + 1), d = SpherePoint(ring + 1, s);
      // At the poles two corners of the patch coincide: a and b on the first ring, c and d on the
      // last. The triangle without area is left out, which leaves 24 * 11 * 2 = 528.
      if (ring > 0) mesh.AddTriangle(a * kHalf, b * kHalf, c * kHalf, a, b, c);
      if (ring < kRings - 1) mesh.AddTriangle(a * kHalf, c * kHalf, d * kHalf, a, c, d);
    }
  }
}

}  // namespace

// Both arrays grow by three, so a normal keeps the index of its position.
void PrimitiveMesh::AddTriangle(Vector3 a, Vector3 b, Vector3 c, Vector3 na, Vector3 nb, Vector3 nc) {
  positions.insert(positions.end(), {a, b, c});
  normals.insert(normals.end(), {na, nb, nc});
}

PrimitiveMesh PrimitiveMesh::Build(PrimitiveType shape) {
  PrimitiveMesh mesh;
  switch (shape) {
    case PrimitiveType::Box: BuildBox(mesh); break;
    case PrimitiveType::Cylinder: BuildCylinder(mesh); break;
    case PrimitiveType::Cone: BuildCone(mesh); break;
    case PrimitiveType::Plane: BuildPlane(mesh); break;
    case PrimitiveType::Sphere: BuildSphere(mesh); break;
  }
  return mesh;
}

}  // namespace busway
