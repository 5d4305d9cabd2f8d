#pragma once
// A 4x4 matrix in OpenGL's column-major order, and the matrices the scene is
// drawn with. The world is left-handed (z forward) and OpenGL's eye space
// looks down -z, so the view matrix mirrors z; keeping that mirror in one place
// is what keeps left and right the right way round on screen.

#include <array>

#include "engine/core/math.h"

namespace busway {

class Camera;
class Transform;

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& at(int row, int column) { return m[column * 4 + row]; }
  float at(int row, int column) const { return m[column * 4 + row]; }
  const float* data() const { return m.data(); }

  Mat4 operator*(const Mat4& o) const;
  // (x, y, z, 1) transformed; w of the result in `w`.
  Vector3 TransformPoint(const Vector3& p, float* w = nullptr) const;

  // Object to world: position, rotation, then scale.
  static Mat4 Model(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
  // World to OpenGL eye space for an eye at `position` looking along rotation * forward.
  static Mat4 View(const Vector3& position, const Quaternion& rotation);
  static Mat4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
  // Pixels, origin bottom-left, y up: the UI's screen coordinates.
  static Mat4 Ortho(float width, float height);
};

// Projection times view of a camera at the current screen size.
Mat4 CameraViewProjection(const Camera& camera);

}  // namespace busway
