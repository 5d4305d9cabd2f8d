#pragma once
// A line or block of text laid out in its rectangle.

#include <string>

#include "engine/ui/graphic.h"

namespace busway {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

class Text : public Graphic {
 public:
  const std::string& text() const { return text_; }
  void set_text(std::string text) { text_ = std::move(text); }
  // Canvas units; values below 1 are raised to 1.
  int fontSize() const { return fontSize_; }
  void set_fontSize(int size) { fontSize_ = size < 1 ? 1 : size; }
  TextAnchor alignment() const { return alignment_; }
  void set_alignment(TextAnchor a) { alignment_ = a; }
  bool bold() const { return bold_; }
  void set_bold(bool on) { bold_ = on; }

 private:
  std::string text_;
  int fontSize_ = 40;
  TextAnchor alignment_ = TextAnchor::MiddleCenter;
  bool bold_ = false;
};

}  // namespace busway
