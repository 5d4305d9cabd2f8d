#pragma once
// The few widget shapes the scene builders lay out: a text box and a
// captioned button, placed by anchored position and size.

#include <string>

#include "engine/core/game_object.h"
#include "engine/render/color.h"
#include "engine/ui/ui.h"

namespace busway::UiKit {

Text* AddText(GameObject* parent, const std::string& name, const std::string& text, Vector2 position,
              Vector2 size, int fontSize);
Button* AddButton(GameObject* parent, const std::string& name, const std::string& label, Vector2 position,
                  Color color, Vector2 size = {420, 120});

}  // namespace busway::UiKit
