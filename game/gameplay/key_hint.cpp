#include "game/gameplay/key_hint.h"

#include "engine/core/game_object.h"
#include "engine/core/input.h"

namespace busway {

void KeyHint::Update() {
  Text* text = label.get();
  if (!text) return;
  bool show = Input::lastDevice() == InputDevice::Keyboard;
  if (show) {
    std::string key = fixedKey.empty() ? std::string(KeyName(KeyBindings::KeyOf(action))) : fixedKey;
    if (key != text_) text->set_text(text_ = key);
  }
  if (shown_ == static_cast<int>(show)) return;
  shown_ = show;
  text->gameObject()->SetActive(show);
}

}  // namespace busway
