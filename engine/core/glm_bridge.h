#pragma once
// Conversions between the engine's math types and glm's, for math.h and math.cpp only.
// math.h includes this once its types are complete; game code keeps to Vector3 and Quaternion.

#include <glm/ext/quaternion_float.hpp>
#include <glm/ext/vector_float2.hpp>
#include <glm/ext/vector_float3.hpp>

namespace busway::glm_bridge {

inline glm::vec2 ToGlm(const Vector2& v) { return {v.x, v.y}; }
inline glm::vec3 ToGlm(const Vector3& v) { return {v.x, v.y, v.z}; }
// glm's quaternion constructor takes w first, whatever order it keeps the fields in.
inline glm::quat ToGlm(const Quaternion& q) { return glm::quat(q.w, q.x, q.y, q.z); }
inline Vector3 FromGlm(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline Quaternion FromGlm(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

}  // namespace busway::glm_bridge
