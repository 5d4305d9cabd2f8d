#include "engine/core/math.h"

#include <glm/ext/quaternion_trigonometric.hpp>

namespace busway {

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float deltaTime, float maxSpeed) {
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float originalTo = target;
  const float maxChange = maxSpeed * smoothTime;
  float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // Never overshoot the real target.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    velocity = (output - originalTo) / deltaTime;
  }
  return output;
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  Vector3 d = target - current;
  float dist = d.magnitude();
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + d / dist * maxDelta;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0.0f;
  float dot = Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(dot) * Mathf::Rad2Deg;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                            float smoothTime, float deltaTime, float maxSpeed) {
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  // Limit the speed of the whole vector, not of each axis on its own.
  Vector3 change = current - target;
  const float maxChange = maxSpeed * smoothTime;
  if (change.sqrMagnitude() > maxChange * maxChange) change = change.normalized() * maxChange;
  const Vector3 to = current - change;
  const Vector3 temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * exp;
  Vector3 output = to + (change + temp) * exp;
  // Never overshoot the real target.
  if (Dot(target - current, output - target) > 0.0f) {
    output = target;
    velocity = Vector3::zero();
  }
  return output;
}

// Ours, not glm's Euler angles: glm's are radians, right-handed and composed in another order;
// the editor turns about z, then x, then y, in degrees.
Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  return AngleAxis(yDeg, Vector3::up()) * AngleAxis(xDeg, Vector3::right()) *
         AngleAxis(zDeg, Vector3::forward());
}

Quaternion Quaternion::AngleAxis(float angleDeg, const Vector3& axis) {
  // A unit axis (as every turn about up, right or forward has) divides by a
  // length of exactly 1: skipping that changes no bit.
  Vector3 n = axis.sqrMagnitude() == 1.0f ? axis : axis.normalized();
  if (n.sqrMagnitude() == 0.0f) return identity();
  // Our own Deg2Rad rather than glm::radians: its constant rounds to another float for some angles.
  // The half-angle formula written out, as glm has it, with one sine-and-cosine.
  const float half = angleDeg * Mathf::Deg2Rad * 0.5f;
  const float s = std::sin(half), c = std::cos(half);
  return {n.x * s, n.y * s, n.z * s, c};
}

// Ours, not glm::normalize: glm multiplies by the inverse length (another rounding) and keeps the
// non-finite rotations we turn back into the identity.
Quaternion Quaternion::normalized() const {
  const float d = Dot(*this, *this);
  // The two floats whose square root rounds to exactly 1 (1 and 1 + 2^-23):
  // dividing by that would change nothing, and a rotation already normalised
  // often lands on one of them.
  if (d >= 1.0f && d <= 0x1.000002p0f) return *this;
  float m = std::sqrt(d);
  if (m < 1e-12f || !std::isfinite(m)) return identity();
  return {x / m, y / m, z / m, w / m};
}


static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f - 1e-4f) r = 0.0f;
  return r;
}

Vector3 Quaternion::eulerAngles() const {
  Quaternion q = normalized();
  float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  float ex, ey, ez;
  if (std::fabs(sinX) >= 0.99999f) {
    // Gimbal lock: put the whole remaining turn on y.
    ex = std::copysign(Mathf::PI / 2.0f, sinX);
    ey = 2.0f * std::atan2(q.y, q.w);
    ez = 0.0f;
  } else {
    ex = std::asin(sinX);
    ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  }
  return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg), Wrap360(ez * Mathf::Rad2Deg)};
}

// Ours, not glm::quatLookAtLH: same basis, but glm picks the matrix-to-rotation branch by another
// rule and has no answer for a forward along up.
Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return identity();
  Vector3 r = Vector3::Cross(up, f).normalized();
  if (r.sqrMagnitude() == 0.0f) return FromToRotation(Vector3::forward(), f);
  Vector3 u = Vector3::Cross(f, r);
  // Rotation matrix with columns r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  Vector3 a = from.normalized(), b = to.normalized();
  float d = Vector3::Dot(a, b);
  if (d >= 1.0f - 1e-6f) return identity();
  if (d <= -1.0f + 1e-6f) {
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

// Ours, not glm::slerp: glm falls back to a straight blend only much nearer to equal rotations and
// leaves the result unnormalised, so long turns would drift from what replays recorded.
Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  return QuaternionArc::Between(a, b).At(t);
}

QuaternionArc QuaternionArc::Between(const Quaternion& from, const Quaternion& to) {
  QuaternionArc arc;
  arc.from = from;
  arc.to = to;
  float cosom = Quaternion::Dot(from, to);
  if (cosom < 0.0f) {  // take the short way round
    cosom = -cosom;
    arc.to = {-to.x, -to.y, -to.z, -to.w};
  }
  arc.straight = cosom > 0.9995f;
  if (!arc.straight) {
    arc.omega = std::acos(cosom);
    arc.sinOmega = std::sin(arc.omega);
  }
  return arc;
}

Quaternion QuaternionArc::At(float t) const {
  float s0, s1;
  if (straight) {
    s0 = 1.0f - t;
    s1 = t;
  } else {
    s0 = std::sin((1.0f - t) * omega) / sinOmega;
    s1 = std::sin(t * omega) / sinOmega;
  }
  const Quaternion& a = from;
  const Quaternion& b = to;
  return Quaternion{a.x * s0 + b.x * s1, a.y * s0 + b.y * s1, a.z * s0 + b.z * s1, a.w * s0 + b.w * s1}
      .normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& bIn, float t) {
  t = Mathf::Clamp01(t);
  Quaternion b = Dot(a, bIn) < 0.0f ? Quaternion{-bIn.x, -bIn.y, -bIn.z, -bIn.w} : bIn;
  return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
      .normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  float d = std::min(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace busway
