/*
 * Points the service clients at their files and folders, then builds the CSUtility canvas and its
 * panels in code. BuildServicesObject configures the clients first, creates the child objects
 * next, and only then adds the CSUtility component and hands it the parts it works with. Both
 * full-screen panels are left inactive, so neither shows until something activates it.
 */
#include "game/services/services_object.h"

#include <filesystem>

#include "engine/core/application.h"
#include "engine/ui/ui.h"
#include "game/services/cs_utility.h"
#include "sdk/ads/ads.h"
#include "sdk/analytics/analytics.h"
#include "sdk/net/file_url.h"
#include "sdk/remoteconfig/remote_config.h"

namespace busway {
namespace fs = std::filesystem;
namespace {

// Dark bold text filling a light control, which a tap passes through.
void AddInk(GameObject* parent, const char* name, const char* text, int size) {
  RectTransform* rect = RectTransform::Create(name, parent);
  rect->Stretch();
  Text* ink = rect->gameObject()->AddComponent<Text>();
  ink->set_text(text);
  ink->set_fontSize(size);
  ink->set_bold(true);
  ink->set_color({0.1f, 0.1f, 0.12f, 1.0f});
  // The text covers its whole parent, so as a raycast target it would take the tap meant for the
  // button beneath.
  ink->set_raycastTarget(false);
}

}  // namespace

void ConfigureServiceClients() {
  std::string assets = Application::setting("assets", "data");
  RemoteConfig& remote = RemoteConfig::DefaultInstance();
  std::string url = Application::setting("remote-config");
  // With no address configured, the copy in the assets folder is used. The path is made absolute
  // because a file URL cannot be relative to the working directory.
  if (url.empty()) url = FileUrl(fs::absolute(fs::path(assets) / "remote-config.json").string());
  remote.set_url(url);
  std::string cache = Application::setting("cache");
  if (!cache.empty()) remote.set_cacheFolder(cache);
  // With an empty path the analytics client keeps the folder it already has.
  if (!Application::persistentDataPath().empty()) {
    Analytics::DefaultInstance().set_folder(Application::persistentDataPath());
  }
  std::error_code ec;
  fs::path network = fs::path(assets) / "ad-network.json";
  // The error_code overload of exists answers false instead of throwing, so a missing network file
  // is simply skipped.
  if (fs::exists(network, ec)) AdNetwork::Get().LoadConfigFile(network.string());
}

GameObject* BuildServicesObject() {
  ConfigureServiceClients();

  // The services object carries its own canvas, above every scene's, so its
  // full-screen panels survive scene changes with it.
  Canvas* canvas = Canvas::Create("CSUtility", 1000);
  GameObject* root = canvas->gameObject();

  RectTransform* openAdBG = RectTransform::Create("OpenAdBG", root);
  openAdBG->Stretch();
  openAdBG->gameObject()->AddComponent<Image>()->set_color(Color::black());
  openAdBG->gameObject()->SetActive(false);

  RectTransform* panel = RectTransform::Create("CPInter", root);
  panel->Stretch();
  panel->gameObject()->AddComponent<Image>()->set_color({0, 0, 0, 0.85f});

  RectTransform* picture = RectTransform::Create("CPImageClickable", panel->gameObject());
  picture->set_sizeDelta({1600, 900});
  Image* cpImage = picture->gameObject()->AddComponent<Image>();
  cpImage->set_preserveAspect(true);
  picture->gameObject()->AddComponent<Button>();

  // Marked as an advert, as every network marks its own.
  RectTransform* label = RectTransform::Create("CPAdLabel", panel->gameObject());
  label->SetAnchors({0, 1}, {0, 1});
  label->set_anchoredPosition({130, -70});
  label->set_sizeDelta({200, 70});
  label->gameObject()->AddComponent<Image>()->set_color({0.95f, 0.78f, 0.2f, 1.0f});
  AddInk(label->gameObject(), "CPAdLabelText", "Advert", 40);

  // The timer and the close button below share one corner, offset and size, and the button starts
  // hidden, so it can take the timer's place without a shift. Change both rectangles together.
  RectTransform* timerRect = RectTransform::Create("CrossAdTimer", panel->gameObject());
  timerRect->SetAnchors({1, 1}, {1, 1});
  timerRect->set_anchoredPosition({-90, -90});
  timerRect->set_sizeDelta({120, 120});
  Text* timerText = timerRect->gameObject()->AddComponent<Text>();
  timerText->set_fontSize(60);

  RectTransform* close = RectTransform::Create("CPAdClose", panel->gameObject());
  close->SetAnchors({1, 1}, {1, 1});
  close->set_anchoredPosition({-90, -90});
  close->set_sizeDelta({120, 120});
  close->gameObject()->AddComponent<Image>()->set_color(Color::white());
  Button* closeButton = close->gameObject()->AddComponent<Button>();
  AddInk(close->gameObject(), "CPAdCloseX", "X", 72);
  close->gameObject()->SetActive(false);
  panel->gameObject()->SetActive(false);

  CSUtility* services = root->AddComponent<CSUtility>();
  services->LoadConfig(Application::setting("config", "data/config.json"));
  services->CPInter = panel->gameObject();
  services->CPImage = cpImage;
  services->CPImageClickable = picture->gameObject();
  // The close control is handed over twice, as an object here and as its Button in CPAdClose; the
  // timer likewise goes over as an object and as its Text.
  services->crossImage = close->gameObject();
  services->CrossAdTimer = timerRect->gameObject();
  services->timerText = timerText;
  services->CPAdClose = closeButton;
  services->OpenAdBG = openAdBG->gameObject();
  return root;
}

}  // namespace busway
