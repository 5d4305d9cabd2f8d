/*
 * Builds the offer dialog's objects in code and ties them to one handler component. The handler
 * sits on the root, while the texts it rewrites and the buttons that call it sit in a box below.
 */
#include "game/menus/offer_dialog_builder.h"

#include "engine/ui/ui.h"
#include "game/menus/rewarded_intersitial_handler.h"
#include "game/scenes/ui_kit.h"

namespace busway {

rewardedIntersitialHandler* BuildRewardedOfferDialog(GameObject* parent) {
  using namespace UiKit;
  GameObject* root = AddPanel(parent, "RewardedOffer", kShadeColor);
  GameObject* box = AddImage(root, "OfferBox", {0, 0}, {900, 560}, kBoxColor)->gameObject();

  auto* dialog = root->AddComponent<rewardedIntersitialHandler>();
  dialog->giventxt = AddText(box, "OfferText", "", {0, 160}, {820, 120}, 64);
  dialog->countertxt = AddText(box, "OfferCountdown", "", {0, 20}, {820, 90}, 44);
  AddButton(box, "OfferYes", "YES", {-200, -170}, {0.2f, 0.7f, 0.3f, 1}, {320, 110})
      ->onClick.AddListener(dialog, &rewardedIntersitialHandler::yesButtonpressed);
  Button* no = AddButton(box, "OfferNo", "NO THANKS", {200, -170}, {0.6f, 0.2f, 0.2f, 1}, {320, 110});
  no->onClick.AddListener(dialog, &rewardedIntersitialHandler::noThankspressed);
  no->gameObject()->AddComponent<KeyboardBack>();  // Escape declines, where a scene takes keys
  // The handler closes the dialog by switching off this same root, so it must stay the object that
  // carries the handler.
  root->SetActive(false);
  return dialog;
}

}  // namespace busway
