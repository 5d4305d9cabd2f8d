/*
 * Refreshes the label's key name and ink each frame while the keyboard was the last device used,
 * writing only what changed, and hides the label otherwise.
 */
#include "game/gameplay/key_hint.h"

#include "engine/core/game_object.h"
#include "engine/core/input.h"

namespace busway {
namespace {
const Color kInkOnDark{1.0f, 0.9f, 0.3f, 1.0f};
const Color kInkOnLight{0.1f, 0.2f, 0.45f, 1.0f};

bool Light(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b > 0.6f; }
}  // namespace

void KeyHint::Update() {
  Text* text = label.get();
  if (!text) return;
  bool show = Input::lastDevice() == InputDevice::Keyboard;
  if (show) {
    std::string name = fixedKey.empty() ? std::string(KeyName(KeyBindings::KeyOf(action))) : fixedKey;
    if (name != text_) text->set_text(text_ = name);
    if (Image* face = key.get()) {
      const Color& ink = Light(face->color()) ? kInkOnLight : kInkOnDark;
      if (text->color() != ink) text->set_color(ink);
    }
  }
  // shown_ starts at -1, equal to neither 0 nor 1, so the first pass always sets the object's
  // state.
  if (shown_ == static_cast<int>(show)) return;
  shown_ = show;
  text->gameObject()->SetActive(show);
}

}  // namespace busway
