#pragma once
// The root of an interface: lays out its children at a 1920x1080 reference
// size scaled to the screen, and orders itself against other canvases.
//
// Draw order: canvases by sortOrder (higher on top; equal orders in the order
// they were enabled), then inside a canvas parents before children and later
// siblings on top of earlier ones. Pointer hits take the reverse of that order.
//
// Scaling: the scale factor blends the width and height ratios to the
// reference on a log scale (matchWidthOrHeight 0 follows the width, 1 the
// height), so a wider phone keeps the layout's proportions. A Canvas below
// another Canvas is laid out as a plain element of the outer one.

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace busway {

class Canvas : public Component {
 public:
  static constexpr Vector2 kReferenceResolution{1920.0f, 1080.0f};

  // A root object with a Canvas and a RectTransform, in the active scene.
  static Canvas* Create(std::string name, int sortOrder = 0);

  int sortOrder() const { return sortOrder_; }
  void set_sortOrder(int order);
  Vector2 referenceResolution() const { return referenceResolution_; }
  // Non-positive sizes are refused with a warning.
  void set_referenceResolution(Vector2 size);
  float matchWidthOrHeight() const { return match_; }
  void set_matchWidthOrHeight(float match) { match_ = Mathf::Clamp01(match); }

  // Screen pixels per canvas unit at the current screen size.
  float scaleFactor() const;
  // The same for any screen, reference and match: what a default canvas
  // scales by, for things drawn at the interface's scale outside a canvas.
  static float ScaleFactorFor(Vector2 screen, Vector2 reference = kReferenceResolution, float match = 0.5f);
  // The canvas in canvas units (the screen size divided by the scale).
  Vector2 size() const;
  // Not below another Canvas: this one lays out and sorts.
  bool isRootCanvas() const;
  // The canvas an object belongs to: the outermost Canvas above it (itself included).
  static Canvas* Of(const GameObject* object);

  void OnEnable() override;
  void OnDisable() override;

  uint64_t enableSerial() const { return enableSerial_; }

 private:
  int sortOrder_ = 0;
  Vector2 referenceResolution_ = kReferenceResolution;
  float match_ = 0.5f;
  uint64_t enableSerial_ = 0;
};

}  // namespace busway
