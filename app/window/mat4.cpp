/*
 * Builds the matrices that take a point from object space through world and eye space to clip
 * space. Products apply right to left, so CameraViewProjection puts the view on the right to run
 * first. Each builder starts from the identity that a new Mat4 holds and fills in only the entries
 * that differ, except Perspective, which clears it.
 */
#include "app/window/mat4.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace busway {

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, col);
      r.at(row, col) = sum;
    }
  }
  return r;
}

Vector3 Mat4::TransformPoint(const Vector3& p, float* w) const {
  auto row = [&](int r) { return at(r, 0) * p.x + at(r, 1) * p.y + at(r, 2) * p.z + at(r, 3); };
  // The result is not divided by w; a caller projecting to the screen does that itself.
  if (w) *w = row(3);
  return {row(0), row(1), row(2)};
}

Mat4 Mat4::Model(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  // The columns are the rotated, scaled axes: no hand-written rotation formula to get wrong.
  const Vector3 axes[3] = {rotation * Vector3::right() * scale.x, rotation * Vector3::up() * scale.y,
                           rotation * Vector3::forward() * scale.z};
  Mat4 r;
  for (int c = 0; c < 3; ++c) {
    r.at(0, c) = axes[c].x;
    r.at(1, c) = axes[c].y;
    r.at(2, c) = axes[c].z;
  }
  r.at(0, 3) = position.x;
  r.at(1, 3) = position.y;
  r.at(2, 3) = position.z;
  return r;
}

Mat4 Mat4::View(const Vector3& position, const Quaternion& rotation) {
  // Rows: the camera's right, up and backward (the z mirror) axes.
  const Vector3 rows[3] = {rotation * Vector3::right(), rotation * Vector3::up(),
                           rotation * Vector3::back()};
  Mat4 r;
  for (int i = 0; i < 3; ++i) {
    r.at(i, 0) = rows[i].x;
    r.at(i, 1) = rows[i].y;
    r.at(i, 2) = rows[i].z;
    // Moves the eye to the origin: an unturned camera at z -10 sees the world origin at eye z -10,
    // in front of it.
    r.at(i, 3) = -Vector3::Dot(rows[i], position);
  }
  return r;
}

Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
  // The two limits keep far beyond near, so the divisions by their difference never meet zero.
  nearPlane = std::max(nearPlane, 1e-3f);
  farPlane = std::max(farPlane, nearPlane * 1.001f);
  float f = 1.0f / std::tan(fovYDegrees * 0.5f * Mathf::Deg2Rad);
  Mat4 r;
  // The identity's 1 in the last corner must go, or w would be 1 - z instead of -z.
  r.m.fill(0.0f);
  r.at(0, 0) = f / aspect;
  r.at(1, 1) = f;
  r.at(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
  r.at(2, 3) = 2.0f * farPlane * nearPlane / (nearPlane - farPlane);
  r.at(3, 2) = -1.0f;
  return r;
}

Mat4 Mat4::Ortho(float width, float height) {
  Mat4 r;
  r.at(0, 0) = 2.0f / std::max(width, 1.0f);
  r.at(1, 1) = 2.0f / std::max(height, 1.0f);
  r.at(2, 2) = -1.0f;
  // With the scale above, 0 maps to -1 and the full width to 1: at 800 wide, x 400 lands on 0.
  r.at(0, 3) = -1.0f;
  r.at(1, 3) = -1.0f;
  return r;
}

Mat4 CameraViewProjection(const Camera& camera) {
  const Transform* t = camera.transform();
  return Mat4::Perspective(camera.fieldOfView(), camera.aspect(), camera.nearClipPlane, camera.farClipPlane) *
         Mat4::View(t->position(), t->rotation());
}

}  // namespace busway
