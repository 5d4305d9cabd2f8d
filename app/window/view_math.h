#pragma once
// The matrices the scene and the interface are drawn with, as glm matrices in
// OpenGL's column-major order. The world is left-handed (z forward) and
// OpenGL's eye space looks down -z, so the view matrix mirrors z; keeping that
// mirror in one place is what keeps left and right the right way round.

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/math.h"

namespace busway {

class Camera;

inline glm::vec3 ToGlm(const Vector3& v) { return {v.x, v.y, v.z}; }

// Object to world: position, rotation, then scale.
glm::mat4 ModelMatrix(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
// World to OpenGL eye space for an eye at `position` looking along rotation * forward.
glm::mat4 ViewMatrix(const Vector3& position, const Quaternion& rotation);
// Near and far planes are kept apart and in front of the eye, so a camera
// configured with nonsense still gives a usable depth range.
glm::mat4 PerspectiveMatrix(float fovYDegrees, float aspect, float nearPlane, float farPlane);
// Pixels, origin bottom-left, y up: the interface's screen coordinates.
glm::mat4 OrthoMatrix(float width, float height);
// Projection times view of a camera at the current screen size.
glm::mat4 CameraViewProjection(const Camera& camera);
// (x, y, z, 1) through `m`: clip coordinates, w included.
inline glm::vec4 ToClip(const glm::mat4& m, const Vector3& p) { return m * glm::vec4(p.x, p.y, p.z, 1.0f); }

}  // namespace busway
