#pragma once
// The widget shapes every scene builder lays out, so a panel reads as a short
// list of its controls:
//
//   GameObject* panel = UiKit::AddPanel(canvas, "SettingBG", UiKit::kPanelColor);
//   UiKit::AddText(panel, "SettingsTitle", "SETTINGS", {0, 380}, {1200, 140}, 96);
//   UiKit::AddButton(panel, "SettingsBack", "Back", {0, -380}, UiKit::kBackColor)
//       ->onClick.AddListener(menu, &MainMenuScript::OnSettingsBackPressed);
//
// Everything is placed by anchored position and size in canvas units (the
// 1920x1080 reference), centred on its parent unless stretched.

#include <string>

#include "engine/core/game_object.h"
#include "engine/render/color.h"
#include "engine/ui/ui.h"

namespace busway::UiKit {

inline constexpr Color kPanelColor{0.08f, 0.10f, 0.16f, 1.0f};
inline constexpr Color kBoxColor{0.12f, 0.16f, 0.24f, 1.0f};
inline constexpr Color kGoColor{0.20f, 0.65f, 0.30f, 1.0f};
inline constexpr Color kBackColor{0.60f, 0.22f, 0.22f, 1.0f};
inline constexpr Color kPlainColor{0.25f, 0.36f, 0.58f, 1.0f};
inline constexpr Color kShadeColor{0.0f, 0.0f, 0.0f, 0.7f};

// A text box; the text is centred in it.
Text* AddText(GameObject* parent, const std::string& name, const std::string& text, Vector2 position,
              Vector2 size, int fontSize);
// A coloured rectangle (a raycast target, so it takes the pointer).
Image* AddImage(GameObject* parent, const std::string& name, Vector2 position, Vector2 size, Color color);
// A coloured rectangle filling its parent, for panels and covers; it takes
// every press over it, so the controls behind a panel stay out of reach.
GameObject* AddPanel(GameObject* parent, const std::string& name, Color color);
// A button with its caption on a child "Label" that lets presses through.
// The caption's size follows the button's height unless fontSize is given.
Button* AddButton(GameObject* parent, const std::string& name, const std::string& label, Vector2 position,
                  Color color, Vector2 size = {420, 120}, int fontSize = 0);

}  // namespace busway::UiKit
