#include "game/menus/offer_dialog_builder.h"

#include "engine/render/color.h"
#include "engine/ui/ui.h"
#include "game/menus/rewarded_intersitial_handler.h"

namespace busway {

namespace {
Text* AddText(GameObject* parent, const char* name, Vector2 position, Vector2 size, int fontSize) {
  RectTransform* rect = RectTransform::Create(name, parent);
  rect->set_anchoredPosition(position);
  rect->set_sizeDelta(size);
  Text* text = rect->gameObject()->AddComponent<Text>();
  text->set_fontSize(fontSize);
  return text;
}

Button* AddButton(GameObject* parent, const char* name, const char* label, Vector2 position, Color color) {
  RectTransform* rect = RectTransform::Create(name, parent);
  rect->set_anchoredPosition(position);
  rect->set_sizeDelta({320, 110});
  rect->gameObject()->AddComponent<Image>()->set_color(color);
  Button* button = rect->gameObject()->AddComponent<Button>();
  Text* text = AddText(rect->gameObject(), "Label", {0, 0}, {320, 110}, 48);
  text->set_text(label);
  return button;
}
}  // namespace

rewardedIntersitialHandler* BuildRewardedOfferDialog(GameObject* parent) {
  RectTransform* root = RectTransform::Create("RewardedOffer", parent);
  root->Stretch();
  root->gameObject()->AddComponent<Image>()->set_color({0, 0, 0, 0.7f});

  RectTransform* box = RectTransform::Create("OfferBox", root->gameObject());
  box->set_sizeDelta({900, 560});
  box->gameObject()->AddComponent<Image>()->set_color({0.12f, 0.16f, 0.24f, 1});

  auto* dialog = root->gameObject()->AddComponent<rewardedIntersitialHandler>();
  dialog->giventxt = AddText(box->gameObject(), "OfferText", {0, 160}, {820, 120}, 64);
  dialog->countertxt = AddText(box->gameObject(), "OfferCountdown", {0, 20}, {820, 90}, 44);
  AddButton(box->gameObject(), "OfferYes", "YES", {-200, -170}, {0.2f, 0.7f, 0.3f, 1})
      ->onClick.AddListener(dialog, &rewardedIntersitialHandler::yesButtonpressed);
  AddButton(box->gameObject(), "OfferNo", "NO THANKS", {200, -170}, {0.6f, 0.2f, 0.2f, 1})
      ->onClick.AddListener(dialog, &rewardedIntersitialHandler::noThankspressed);
  root->gameObject()->SetActive(false);
  return dialog;
}

}  // namespace busway
