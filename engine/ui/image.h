#pragma once
// A picture (or a flat colour when it has no sprite), optionally filled only
// part of the way, as bars and round timers are.

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace busway {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  const SpriteRef& sprite() const { return sprite_; }
  void set_sprite(SpriteRef sprite) { sprite_ = std::move(sprite); }
  Type type() const { return type_; }
  void set_type(Type t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  void set_fillMethod(FillMethod m) { fillMethod_ = m; }
  // Clamped to 0..1; only Filled images draw less than all of themselves.
  float fillAmount() const { return fillAmount_; }
  void set_fillAmount(float amount);
  bool preserveAspect() const { return preserveAspect_; }
  void set_preserveAspect(bool on) { preserveAspect_ = on; }

 private:
  SpriteRef sprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  float fillAmount_ = 1.0f;
  bool preserveAspect_ = false;
};

}  // namespace busway
