#include "app/window/view_math.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace busway {
namespace {
// The engine's quaternion and glm's rotate the same way (both act on column
// vectors as q v q*), so the components carry over one to one.
glm::mat4 Rotation(const Quaternion& q) { return glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z)); }
}  // namespace

glm::mat4 ModelMatrix(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), ToGlm(position)) * Rotation(rotation);
  return glm::scale(m, ToGlm(scale));
}

glm::mat4 ViewMatrix(const Vector3& position, const Quaternion& rotation) {
  // The inverse of the eye's pose, then the z mirror into OpenGL's eye space.
  glm::mat4 mirror = glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, -1.0f});
  glm::mat4 inverseRotation = glm::transpose(Rotation(rotation));
  return mirror * inverseRotation * glm::translate(glm::mat4(1.0f), -ToGlm(position));
}

glm::mat4 PerspectiveMatrix(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
  nearPlane = std::max(nearPlane, 1e-3f);
  farPlane = std::max(farPlane, nearPlane * 1.001f);
  return glm::perspective(glm::radians(fovYDegrees), std::max(aspect, 1e-3f), nearPlane, farPlane);
}

glm::mat4 OrthoMatrix(float width, float height) {
  return glm::ortho(0.0f, std::max(width, 1.0f), 0.0f, std::max(height, 1.0f), -1.0f, 1.0f);
}

glm::mat4 CameraViewProjection(const Camera& camera) {
  const Transform* t = camera.transform();
  return PerspectiveMatrix(camera.fieldOfView(), camera.aspect(), camera.nearClipPlane, camera.farClipPlane) *
         ViewMatrix(t->position(), t->rotation());
}

}  // namespace busway
