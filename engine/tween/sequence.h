#pragma once
// Sequence: a tween made of tweens on one timeline, with loops, delay, time
// base and callbacks of its own.
//
//   Sequence s = Tweens::Sequence();
//   s.Append(Tweens::Move(cam, end, 3)).Join(Tweens::RotateEuler(cam, angles, 3));
//   s.OnComplete([this] { Next(); });
//
// Append places a tween after everything so far; Join starts it with the
// tween added last; Insert places it at a time; a tween's own delay moves its
// place later. Tweens go in before the sequence starts (the frame it is made)
// and belong to it from then on: their loops must be finite, and their own
// time base, delay and controls give way to the sequence's.

#include <functional>

#include "engine/tween/tween.h"

namespace busway {

class Sequence : public Tween {
 public:
  Sequence() = default;

  Sequence& Append(Tween tween);
  Sequence& Join(Tween tween);
  Sequence& Insert(float atSeconds, Tween tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

 private:
  friend class TweenSystem;
  explicit Sequence(Tween tween) : Tween(tween) {}
  TweenRecord* Open(const char* what) const;
  Sequence& Place(Tween tween, double at);
};

}  // namespace busway
