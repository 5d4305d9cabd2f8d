#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/color.h"
#include "engine/ui/ui.h"
#include "game/menus/offer_dialog_builder.h"
#include "game/menus/preloading.h"
#include "game/menus/rewarded_intersitial_handler.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/ui_kit.h"
#include "game/services/cs_utility.h"
#include "game/services/services_object.h"

namespace busway {

namespace {

using UiKit::AddButton;
using UiKit::AddText;

GameObject* BuildLoadingPanel(GameObject* canvas) {
  RectTransform* panel = RectTransform::Create("LoadingPanel", canvas);
  panel->Stretch();
  panel->gameObject()->AddComponent<Image>()->set_color({0.08f, 0.10f, 0.16f, 1});
  AddText(panel->gameObject(), "LoadingTitle", "BUSWAY", {0, 160}, {1400, 200}, 140)->set_bold(true);
  RectTransform* bar = RectTransform::Create("LoadingBar", panel->gameObject());
  bar->set_anchoredPosition({0, -120});
  bar->set_sizeDelta({900, 40});
  bar->gameObject()->AddComponent<Image>()->set_color({0.95f, 0.75f, 0.15f, 1});
  AddText(panel->gameObject(), "LoadingText", "Loading...", {0, -220}, {900, 80}, 48);
  return panel->gameObject();
}

GameObject* BuildPrivacyNotice(GameObject* canvas, preloading* firstRun) {
  RectTransform* notice = RectTransform::Create("PrivacyNotice", canvas);
  notice->Stretch();
  notice->gameObject()->AddComponent<Image>()->set_color({0.08f, 0.10f, 0.16f, 1});
  RectTransform* box = RectTransform::Create("PrivacyBox", notice->gameObject());
  box->set_sizeDelta({1300, 760});
  box->gameObject()->AddComponent<Image>()->set_color({0.95f, 0.95f, 0.97f, 1});
  AddText(box->gameObject(), "PrivacyTitle", "Your privacy", {0, 290}, {1200, 110}, 72)->set_bold(true);
  AddText(box->gameObject(), "PrivacyText",
          "Busway shows adverts and counts how the game is played to keep it free. "
          "The privacy policy explains what is collected and why.",
          {0, 80}, {1150, 260}, 44);
  AddButton(box->gameObject(), "PrivacyPolicy", "Privacy policy", {-260, -250}, {0.55f, 0.60f, 0.70f, 1})
      ->onClick.AddListener(firstRun, &preloading::PrivacyPolicy);
  AddButton(box->gameObject(), "PrivacyAccept", "Accept", {260, -250}, {0.20f, 0.65f, 0.30f, 1})
      ->onClick.AddListener(firstRun, &preloading::yenoPressed);
  return notice->gameObject();
}

// The services object, with the offer dialog that it holds. It survives scene
// changes, so it is woken here, before the rest of the scene: the first-run
// component then finds it ready when it starts the services, and the scene's
// wake-up never sees one of its roots move away under it.
void BuildServices() {
  if (CSUtility::Instance()) return;  // already running from an earlier visit
  GameObject* object = BuildServicesObject();
  if (!object) return;
  if (CSUtility* services = object->GetComponent<CSUtility>()) services->rewardedInter = BuildRewardedOfferDialog(object);
  DontDestroyOnLoad(object);
  World::Get().Activate(object);
}

}  // namespace

// The first-run scene: the privacy notice (the very first launch only), the
// loading panel that covers start-up, and the services object that leaves
// for the main menu once the start-up advert is settled.
void BuildFirstRunScene() {
  BuildServices();
  Canvas* canvas = Canvas::Create("FirstRunCanvas");
  auto* firstRun = canvas->gameObject()->AddComponent<preloading>();
  firstRun->loadingPanel = BuildLoadingPanel(canvas->gameObject());
  firstRun->privacy = BuildPrivacyNotice(canvas->gameObject(), firstRun);
}

}  // namespace busway
