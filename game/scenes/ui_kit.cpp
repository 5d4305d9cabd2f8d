#include "game/scenes/ui_kit.h"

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

Button* AddButton(GameObject* parent, const std::string& name, const std::string& label, Vector2 position,
                  Color color, Vector2 size) {
  RectTransform* rect = RectTransform::Create(name, parent);
  rect->set_anchoredPosition(position);
  rect->set_sizeDelta(size);
  rect->gameObject()->AddComponent<Image>()->set_color(color);
  Button* button = rect->gameObject()->AddComponent<Button>();
  AddText(rect->gameObject(), "Label", label, {0, 0}, size, 52)->set_raycastTarget(false);
  return button;
}

}  // namespace busway::UiKit
