// The drawn shapes must match what the engine says they are (sizes, bounds,
// which way a cone points) and be lit from the outside.

#include <gtest/gtest.h>

#include "app/window/primitive_mesh.h"
#include "engine/core/core.h"
#include "engine/render/render.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {

constexpr PrimitiveType kShapes[] = {PrimitiveType::Box, PrimitiveType::Cylinder, PrimitiveType::Cone,
                                     PrimitiveType::Plane, PrimitiveType::Sphere};

const char* Name(PrimitiveType s) {
  switch (s) {
    case PrimitiveType::Box: return "box";
    case PrimitiveType::Cylinder: return "cylinder";
    case PrimitiveType::Cone: return "cone";
    case PrimitiveType::Plane: return "plane";
    case PrimitiveType::Sphere: return "sphere";
  }
  return "?";
}

class PrimitiveMeshTest : public testing::EngineTest {};

TEST_F(PrimitiveMeshTest, EachShapeFillsTheBoundsTheEngineGivesIt) {
  EmptyScene();
  for (PrimitiveType shape : kShapes) {
    SCOPED_TRACE(Name(shape));
    PrimitiveMesh mesh = PrimitiveMesh::Build(shape);
    ASSERT_GT(mesh.vertexCount(), 0u);
    ASSERT_EQ(mesh.vertexCount() % 3, 0u);
    ASSERT_EQ(mesh.normals.size(), mesh.vertexCount());
    Vector3 lo = mesh.positions[0], hi = mesh.positions[0];
    for (const Vector3& p : mesh.positions) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    Bounds expected = GameObject::Create("Probe")->AddComponent<MeshRenderer>(shape)->localBounds();
    for (int axis = 0; axis < 3; ++axis) {
      float got[] = {lo.x, lo.y, lo.z}, gotHi[] = {hi.x, hi.y, hi.z};
      float want[] = {expected.min().x, expected.min().y, expected.min().z};
      float wantHi[] = {expected.max().x, expected.max().y, expected.max().z};
      EXPECT_NEAR(got[axis], want[axis], 1e-4f) << "axis " << axis;
      EXPECT_NEAR(gotHi[axis], wantHi[axis], 1e-4f) << "axis " << axis;
    }
  }
}

TEST(PrimitiveMesh, NormalsAreUnitAndPointOutOfTheShape) {
  for (PrimitiveType shape : kShapes) {
    SCOPED_TRACE(Name(shape));
    PrimitiveMesh mesh = PrimitiveMesh::Build(shape);
    for (size_t i = 0; i < mesh.vertexCount(); i += 3) {
      Vector3 centroid = (mesh.positions[i] + mesh.positions[i + 1] + mesh.positions[i + 2]) * (1.0f / 3.0f);
      for (size_t k = i; k < i + 3; ++k) {
        const Vector3& n = mesh.normals[k];
        ASSERT_NEAR(n.magnitude(), 1.0f, 1e-4f) << "vertex " << k;
        if (shape == PrimitiveType::Plane) {
          EXPECT_GT(n.y, 0.99f) << "the plane faces up";
        } else {
          // Every shape is convex around its centre, so an outward normal leans away from it.
          EXPECT_GT(Vector3::Dot(n, centroid), 0.0f) << "vertex " << k;
        }
      }
    }
  }
}

// The renderer skips the faces turned away from the eye, so every triangle
// must run counter-clockwise seen from outside: its winding agrees with its normal.
TEST(PrimitiveMesh, EveryTriangleWindsTowardsItsNormal) {
  for (PrimitiveType shape : kShapes) {
    SCOPED_TRACE(Name(shape));
    PrimitiveMesh mesh = PrimitiveMesh::Build(shape);
    for (size_t i = 0; i < mesh.vertexCount(); i += 3) {
      const Vector3 &a = mesh.positions[i], &b = mesh.positions[i + 1], &c = mesh.positions[i + 2];
      Vector3 wound = Vector3::Cross(b - a, c - a);
      Vector3 normal = mesh.normals[i] + mesh.normals[i + 1] + mesh.normals[i + 2];
      ASSERT_GT(Vector3::Dot(wound, normal), 0.0f) << "triangle " << i / 3;
    }
  }
}

TEST(PrimitiveMesh, TheConeNarrowsToItsTipAtTheTop) {
  PrimitiveMesh cone = PrimitiveMesh::Build(PrimitiveType::Cone);
  for (const Vector3& p : cone.positions) {
    float radius = std::sqrt(p.x * p.x + p.z * p.z);
    // The widest it may be at height y: 0.5 at the base (y -0.5), 0 at the tip (y 0.5).
    EXPECT_LE(radius, (0.5f - p.y) * 0.5f + 1e-4f) << "at y " << p.y;
  }
}

}  // namespace
}  // namespace busway
