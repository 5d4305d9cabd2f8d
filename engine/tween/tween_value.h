#pragma once
// What a tween animates: up to four floats, and how a value type maps onto
// them. Colours are any type with r, g, b, a members, so the UI and render
// colours both tween without this folder naming either.

#include <cstdint>

#include "engine/core/math.h"

namespace busway {

struct TweenValue {
  float v[4] = {0, 0, 0, 0};
};

// How the floats travel from start to end.
enum class TweenPath : uint8_t {
  Lerp,   // each float on its own
  Slerp,  // the four floats are a rotation
};

template <class T, class = void>
struct TweenTraits;

template <>
struct TweenTraits<float> {
  static constexpr int kCount = 1;
  static constexpr TweenPath kPath = TweenPath::Lerp;
  static TweenValue To(float f) { return {{f, 0, 0, 0}}; }
  static float From(const TweenValue& t) { return t.v[0]; }
};

template <>
struct TweenTraits<Vector2> {
  static constexpr int kCount = 2;
  static constexpr TweenPath kPath = TweenPath::Lerp;
  static TweenValue To(Vector2 p) { return {{p.x, p.y, 0, 0}}; }
  static Vector2 From(const TweenValue& t) { return {t.v[0], t.v[1]}; }
};

template <>
struct TweenTraits<Vector3> {
  static constexpr int kCount = 3;
  static constexpr TweenPath kPath = TweenPath::Lerp;
  static TweenValue To(const Vector3& p) { return {{p.x, p.y, p.z, 0}}; }
  static Vector3 From(const TweenValue& t) { return {t.v[0], t.v[1], t.v[2]}; }
};

template <>
struct TweenTraits<Quaternion> {
  static constexpr int kCount = 4;
  static constexpr TweenPath kPath = TweenPath::Slerp;
  static TweenValue To(const Quaternion& q) { return {{q.x, q.y, q.z, q.w}}; }
  static Quaternion From(const TweenValue& t) { return {t.v[0], t.v[1], t.v[2], t.v[3]}; }
};

template <class T>
struct TweenTraits<T, decltype(void(T{}.r + T{}.g + T{}.b + T{}.a))> {
  static constexpr int kCount = 4;
  static constexpr TweenPath kPath = TweenPath::Lerp;
  static TweenValue To(const T& c) { return {{c.r, c.g, c.b, c.a}}; }
  static T From(const TweenValue& t) {
    T c;
    c.r = t.v[0], c.g = t.v[1], c.b = t.v[2], c.a = t.v[3];
    return c;
  }
};

}  // namespace busway
