/*
 * Creates widgets under a given parent: the RectTransform comes first, then the Text, Image or
 * Button component on its object. AddButton builds on the other helpers, with an image as its face
 * and a text child as its caption.
 */
#include "game/scenes/ui_kit.h"

#include <algorithm>

namespace busway::UiKit {

Text* AddText(GameObject* parent, const std::string& name, const std::string& text, Vector2 position,
              Vector2 size, int fontSize) {
  RectTransform* rect = RectTransform::Create(name, parent);
  rect->set_anchoredPosition(position);
  rect->set_sizeDelta(size);
  Text* widget = rect->gameObject()->AddComponent<Text>();
  widget->set_text(text);
  widget->set_fontSize(fontSize);
  return widget;
}

Image* AddImage(GameObject* parent, const std::string& name, Vector2 position, Vector2 size, Color color) {
  RectTransform* rect = RectTransform::Create(name, parent);
  rect->set_anchoredPosition(position);
  rect->set_sizeDelta(size);
  Image* image = rect->gameObject()->AddComponent<Image>();
  image->set_color(color);
  return image;
}

GameObject* AddPanel(GameObject* parent, const std::string& name, Color color) {
  RectTransform* rect = RectTransform::Create(name, parent);
  rect->Stretch();
  rect->gameObject()->AddComponent<Image>()->set_color(color);
  return rect->gameObject();
}

// With no font size given, a height of 90 yields 39 (39.6 cut down), and the default height of 120
// yields 52.
Button* AddButton(GameObject* parent, const std::string& name, const std::string& label, Vector2 position,
                  Color color, Vector2 size, int fontSize) {
  Image* face = AddImage(parent, name, position, size, color);
  Button* button = face->gameObject()->AddComponent<Button>();
  // Caps at the size the first menus used, so wide buttons do not shout.
  if (fontSize <= 0) fontSize = std::clamp(static_cast<int>(size.y * 0.44f), 12, 52);
  // The caption must stay the face's first child: the menu scene moves and renames it through
  // GetChild(0).
  AddText(face->gameObject(), "Label", label, {0, 0}, size, fontSize)->set_raycastTarget(false);
  return button;
}

}  // namespace busway::UiKit
