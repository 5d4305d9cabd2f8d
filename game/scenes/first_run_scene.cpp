#include "engine/core/game_object.h"
#include "engine/core/preferences.h"
#include "engine/core/world.h"
#include "engine/render/color.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/ui.h"
#include "game/menus/consent_script.h"
#include "game/menus/offer_dialog_builder.h"
#include "game/menus/preloading.h"
#include "game/menus/rewarded_intersitial_handler.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/ui_kit.h"
#include "game/services/cs_utility.h"
#include "game/services/services_object.h"
#include "game/state/pref_keys.h"

namespace busway {

namespace {

using UiKit::AddButton;
using UiKit::AddText;

// Dark ink for the light dialog boxes: the kit's white text would vanish on
// them. The quiet buttons are dark enough for their white captions.
constexpr Color kInk{0.10f, 0.12f, 0.18f, 1};
constexpr Color kQuietButton{0.40f, 0.44f, 0.52f, 1};

Text* AddInk(GameObject* parent, const std::string& name, const std::string& text, Vector2 position, Vector2 size,
             int fontSize) {
  Text* widget = AddText(parent, name, text, position, size, fontSize);
  widget->set_color(kInk);
  return widget;
}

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

struct PrivacyNotice {
  GameObject* notice;
  Button* accept;
};

PrivacyNotice BuildPrivacyNotice(GameObject* canvas, preloading* firstRun) {
  RectTransform* notice = RectTransform::Create("PrivacyNotice", canvas);
  notice->Stretch();
  notice->gameObject()->AddComponent<Image>()->set_color({0.08f, 0.10f, 0.16f, 1});
  RectTransform* box = RectTransform::Create("PrivacyBox", notice->gameObject());
  box->set_sizeDelta({1300, 760});
  box->gameObject()->AddComponent<Image>()->set_color({0.95f, 0.95f, 0.97f, 1});
  AddInk(box->gameObject(), "PrivacyTitle", "Your privacy", {0, 290}, {1200, 110}, 72)->set_bold(true);
  AddInk(box->gameObject(), "PrivacyText",
         "Busway shows adverts and counts how the game is played to keep it free. "
         "The privacy policy explains what is collected and why.",
         {0, 80}, {1150, 260}, 44);
  AddButton(box->gameObject(), "PrivacyPolicy", "Privacy policy", {-260, -250}, kQuietButton)
      ->onClick.AddListener(firstRun, &preloading::PrivacyPolicy);
  Button* accept = AddButton(box->gameObject(), "PrivacyAccept", "Accept", {260, -250}, {0.20f, 0.65f, 0.30f, 1});
  accept->onClick.AddListener(firstRun, &preloading::yenoPressed);
  accept->gameObject()->AddComponent<KeyboardFirst>();
  return {notice->gameObject(), accept};
}

GameObject* BuildConsentDialog(GameObject* canvas) {
  RectTransform* shade = RectTransform::Create("ConsentDialog", canvas);
  shade->Stretch();
  shade->gameObject()->AddComponent<Image>()->set_color({0, 0, 0, 0.6f});
  auto* consent = shade->gameObject()->AddComponent<ConsentScript>();
  RectTransform* box = RectTransform::Create("ConsentBox", shade->gameObject());
  box->set_sizeDelta({1300, 760});
  box->gameObject()->AddComponent<Image>()->set_color({0.95f, 0.95f, 0.97f, 1});
  AddInk(box->gameObject(), "ConsentTitle", "Adverts that suit you?", {0, 290}, {1200, 110}, 72)->set_bold(true);
  AddInk(box->gameObject(), "ConsentText",
         "Busway stays free by showing adverts. May they be chosen to suit your interests? "
         "Either way you get the same game.",
         {0, 90}, {1150, 260}, 44);
  AddButton(box->gameObject(), "ConsentNo", "No", {-260, -150}, kQuietButton)
      ->onClick.AddListener(consent, &ConsentScript::No);
  AddButton(box->gameObject(), "ConsentYes", "Yes", {260, -150}, {0.20f, 0.65f, 0.30f, 1})
      ->onClick.AddListener(consent, &ConsentScript::Yes);
  AddButton(box->gameObject(), "ConsentPrivacy", "Privacy policy", {-260, -300}, kQuietButton, {420, 90})
      ->onClick.AddListener(consent, &ConsentScript::openPrivacyPolicy);
  AddButton(box->gameObject(), "ConsentTerms", "Terms", {260, -300}, kQuietButton, {420, 90})
      ->onClick.AddListener(consent, &ConsentScript::openTermPolicy);
  return shade->gameObject();
}

// The services object, with the offer dialog that it holds. It survives scene
// changes, so when nothing holds it back it is woken before the rest of the
// scene: the first-run component then finds it ready when it starts the
// services, and the scene's wake-up never sees one of its roots move away
// under it. Held back, it is built in the click that answers the last dialog.
void BuildServices() {
  if (CSUtility::Instance()) return;  // already running from an earlier visit
  GameObject* object = BuildServicesObject();
  if (!object) return;
  if (CSUtility* services = object->GetComponent<CSUtility>()) services->rewardedInter = BuildRewardedOfferDialog(object);
  DontDestroyOnLoad(object);
  World::Get().Activate(object);
}

// Whether a first-run dialog will ask the player something in this launch.
bool AsksThePlayer() {
  int consent = PlayerPrefs::GetInt(PrefKeys::ConsentAccepted, ConsentScript::kUnanswered);
  return PlayerPrefs::GetInt(PrefKeys::Privacy, 0) == 0 ||
         (consent != ConsentScript::kConsents && consent != ConsentScript::kDeclines);
}

}  // namespace

// The first-run scene: the loading panel that covers start-up, the consent
// dialog and, on the very first launch, the privacy notice above it; and the
// services object, which leaves for the main menu once the start-up advert
// is settled. While the notice or the consent dialog is open the services
// wait: started at once they would load an advert and leave the scene before
// the player could read, let alone answer.
void BuildFirstRunScene() {
  const bool asks = AsksThePlayer();
  if (!asks) BuildServices();
  Canvas* canvas = Canvas::Create("FirstRunCanvas");
  // Keyboard players answer the dialogs too: the consent dialog's focus starts
  // on its first control in reading order, so neither answer is pressed on them.
  canvas->gameObject()->AddComponent<FocusNavigator>();
  auto* firstRun = canvas->gameObject()->AddComponent<preloading>();
  firstRun->loadingPanel = BuildLoadingPanel(canvas->gameObject());
  GameObject* consentDialog = BuildConsentDialog(canvas->gameObject());
  auto [notice, accept] = BuildPrivacyNotice(canvas->gameObject(), firstRun);
  firstRun->privacy = notice;
  if (!asks) return;

  auto* consent = consentDialog->GetComponent<ConsentScript>();
  auto startWhenAnswered = [notice = Ref<GameObject>(notice), consentDialog = Ref<GameObject>(consentDialog),
                            firstRun = Ref<preloading>(firstRun), consent = Ref<ConsentScript>(consent)] {
    if (CSUtility::Instance()) return;  // started already
    if ((notice && notice->activeInHierarchy()) || (consentDialog && consentDialog->activeInHierarchy())) return;
    BuildServices();
    // The notice's own step starts the services now that they exist...
    if (firstRun) firstRun->yenoPressed();
    // ...with personalised adverts; the answer given before they existed
    // has to reach them too.
    int answer = PlayerPrefs::GetInt(PrefKeys::ConsentAccepted, ConsentScript::kUnanswered);
    if (consent && (answer == ConsentScript::kConsents || answer == ConsentScript::kDeclines)) {
      consent->InitilizedSDKs(answer == ConsentScript::kConsents);
    }
  };
  consent->onAnswered = startWhenAnswered;
  accept->onClick.AddListener(startWhenAnswered);  // after the notice's own handler has closed it
}

}  // namespace busway
