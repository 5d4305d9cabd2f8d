/*
 * Drives the menu by switching scene objects on and off and keeping the choices in two places:
 * GameConstants for the running game and PlayerPrefs for the next launch. Start copies the stored
 * progress into GameConstants before it refreshes the level locks, because the refresh methods
 * read only the constants. Button handlers then move between panels, and one helper plays the
 * click wherever a handler asks for it. The link handlers read their address fields at press time,
 * so values from LoadConfig apply to presses made after it has run.
 */
#include "game/menus/main_menu_script.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/core/json_input.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/audio/sound_manager.h"
#include "game/menus/show_coins.h"
#include "game/presentation/currency_tweener.h"
#include "game/services/facade/ozmet_ads_manager.h"
#include "game/state/game_constants.h"
#include "game/state/loading_cover.h"
#include "game/state/pref_keys.h"
#include "sdk/ads/ad_size.h"

namespace busway {
namespace {

using GC = GameConstants;
constexpr int kTopLeft = 2;
// 1u << 20 is 1,048,576 bytes; the same limit bounds both the file read and the parse.
constexpr size_t kMaxConfigBytes = 1u << 20;
constexpr int kMaxConfigDepth = 8;

// An unset reference is skipped, so a scene may leave out panels or indicators and the handlers
// still run.
void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->SetActive(active);
}

AudioSource* SourceOn(const Ref<GameObject>& object) {
  return object ? object->GetComponent<AudioSource>() : nullptr;
}

// Counts below 1 would lock even the first level, and a frontier below 0 has
// no level: either is a damaged store, read as a fresh one.
int StoredCount(std::string_view key) { return std::max(1, PlayerPrefs::GetInt(key, 1)); }

}  // namespace

// ---- configuration -------------------------------------------------------------

bool MainMenuScript::LoadConfig(const std::string& path) {
  // Nothing is written to the link fields until the file has been read, parsed and found to hold
  // an object section, so the early returns leave the built-in values whole.
  std::string text, why;
  switch (ReadInputFile(path, kMaxConfigBytes, text, &why)) {
    case FileRead::Missing: return false;  // no file: the built-in pages
    case FileRead::Refused:
      Log::Warning("menu config " + path + ": " + why + "; using the built-in pages");
      return false;
    case FileRead::Ok: break;
  }
  nlohmann::json root;
  // The object test matters because find on a JSON array or number just returns end: such a file
  // would otherwise pass for one without the section and return true.
  if (!ParseJson(text, root, &why, JsonLimits{kMaxConfigBytes, kMaxConfigDepth}) || !root.is_object()) {
    Log::Warning("menu config " + path + ": not a JSON object; using the built-in pages");
    return false;
  }
  auto section = root.find("MainMenuScript");
  if (section == root.end()) return true;
  if (!section->is_object()) {
    Log::Warning("menu config " + path + ": \"MainMenuScript\" is not an object; using the built-in pages");
    return false;
  }
  // Pairs each JSON name with the field it fills, so a new link needs only a new row. A member of
  // the wrong type is skipped alone; the others still load.
  const std::pair<const char*, std::string*> texts[] = {
      {"ApplicationId", &ApplicationId},
      {"StoreAppAddress", &StoreAppAddress},
      {"StoreDeveloperAddress", &StoreDeveloperAddress},
      {"DeveloperId", &DeveloperId},
      {"PrivacyPolicyLink", &PrivacyPolicyLink},
      {"PrivacyPolicyLink2", &PrivacyPolicyLink2},
  };
  for (auto& [name, field] : texts) {
    auto it = section->find(name);
    if (it == section->end()) continue;
    if (!it->is_string()) {
      Log::Warning("menu config " + path + ": member \"" + name + "\" is not a text; keeping its built-in value");
      continue;
    }
    *field = it->get<std::string>();
  }
  return true;
}

std::string MainMenuScript::WithId(const std::string& address, const std::string& id) {
  std::string encoded;
  // The unsigned type keeps bytes above 127 from reaching isalnum as negative values, which is
  // undefined, and makes %02X print exactly two digits.
  for (unsigned char c : id) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      encoded += static_cast<char>(c);
    } else {
      // Room for the percent sign, two hex digits and the terminator. "Busway Games" becomes
      // "Busway%20Games", as a space is 0x20.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      encoded += hex;
    }
  }
  return address + "?id=" + encoded;
}

// ---- lifecycle -----------------------------------------------------------------

void MainMenuScript::Awake() { StartCoroutine(LoadingCover()); }

void MainMenuScript::OnEnable() {
  // The time scale is global and outlives a scene, so a value left by a paused level would
  // otherwise carry over into the menu.
  Time::set_timeScale(1.0);
  PlayerPrefs::SetInt(PrefKeys::CutScene, 1);
  OzmetAdsManager::HideLargeBanner();
  instance.reset(this);
  GC::VehicleID = PlayerPrefs::GetInt(PrefKeys::VehicleID, 0);
}

void MainMenuScript::Start() {
  // The counts must be in GameConstants before the refresh calls below, which take them from there
  // and not from the store.
  GC::UnlockedLevel = StoredCount(PrefKeys::UnlockedLevel);
  GC::UnlockedProLevel = StoredCount(PrefKeys::UnlockedProLevel);
  GC::UnlockedReverseLevel = StoredCount(PrefKeys::UnlockedReverseLevel);
  GC::VehicleID = PlayerPrefs::GetInt(PrefKeys::VehicleID, 0);
  OzmetAdsManager::ShowBannerAd(AdSize::Banner(), kTopLeft);
  refreshLevel();
  refreshProLevel();
  refreshReverseLevel();
  ApplySoundSwitch();
  Time::set_timeScale(1.0);
  // Comes last, so the level panel opens with its locks already refreshed.
  if (GC::ShowModeLevels) OpenModeLevels();
}

// Back from a mode's last level: its level panel, as the mode's button opens it.
void MainMenuScript::OpenModeLevels() {
  // Cleared at once, so the request opens the panel a single time; a later menu start shows the
  // main panel unless the flag is set again.
  GC::ShowModeLevels = false;
  const Ref<GameObject>* panels[] = {&ClassicLevels, &ProLevels, &ReverseLevels};
  // Keeps the index inside the three panels: a ModeID of 5 gives 2 (Reverse) and -1 gives 0
  // (Classic).
  int mode = std::clamp(GC::ModeID, 0, 2);
  SetActive(Mainmenu, false);
  SetActive(ModeSelec, false);
  SetActive(*panels[mode], true);
  if (*panels[mode] && (*panels[mode])->activeInHierarchy()) SetActive(GarageCamera, false);
}

// A new Ref member of this class has to be added to this list, or to the calls after it for a
// vector, to be remapped with the rest.
void MainMenuScript::RemapRefs(const RefRemap& remap) {
  for (Ref<GameObject>* r : {&GarageCamera, &quitPanel, &loadingCanvas, &SoundManager, &Mainmenu, &ModeSelec,
                             &ClassicLevels, &ProLevels, &ReverseLevels, &MenuMusic, &SettingBG, &SoundON, &SoundOff,
                             &MainMenuCanvs}) {
    remap(*r);
  }
  remap.All(level);
  remap.All(proLevel);
  remap.All(ReverseLevel);
}

// The name before :: is looked up among types and namespaces only, so this method does not hide
// the LoadingCover that owns Entry.
Routine MainMenuScript::LoadingCover() { return LoadingCover::Entry(loadingCanvas); }

void MainMenuScript::Click() {
  if (!GC::isSoundOn) return;
  if (AudioSource* click = SourceOn(SoundManager)) click->Play();
}

// ---- panels and modes ------------------------------------------------------------

void MainMenuScript::onPlayPressed() {
  Click();
  refreshLevel();
  refreshProLevel();
  refreshReverseLevel();
  GC::GarageOn = false;
  SetActive(Mainmenu, false);
  SetActive(ModeSelec, true);
}

// Records the mode in both GameConstants and the store before the panel opens.
void MainMenuScript::ShowPanel(const Ref<GameObject>& panel, int mode) {
  Click();
  GC::ModeID = mode;
  PlayerPrefs::SetInt(PrefKeys::ModeID, mode);
  SetActive(ModeSelec, false);
  SetActive(panel, true);
  // Checked after the panel is activated, since before that it would be false. If the panel is
  // unset or sits under an inactive parent, the garage camera stays on.
  if (panel && panel->activeInHierarchy()) SetActive(GarageCamera, false);
}

void MainMenuScript::onClassicMClicked() {
  ShowPanel(ClassicLevels, kModeClassic);
  refreshLevel();
}

void MainMenuScript::onProMClicked() {
  ShowPanel(ProLevels, kModePro);
  refreshProLevel();
}

void MainMenuScript::onReverseMClicked() {
  ShowPanel(ReverseLevels, kModeReverse);
  refreshReverseLevel();
}

void MainMenuScript::onLevSelecBackpressed() {
  Click();
  SetActive(ClassicLevels, false);
  // Undoes the switch-off made when a level panel opened.
  SetActive(GarageCamera, true);
  SetActive(ProLevels, false);
  SetActive(ReverseLevels, false);
  SetActive(ModeSelec, true);
}

void MainMenuScript::onModeSelecBackpressed() {
  Click();
  GC::GarageOn = true;
  SetActive(ModeSelec, false);
  SetActive(Mainmenu, true);
}

void MainMenuScript::OnSettingsPressed() {
  GC::GarageOn = false;
  SetActive(SettingBG, true);
}

void MainMenuScript::OnSettingsBackPressed() {
  GC::GarageOn = true;
  SetActive(SettingBG, false);
}

void MainMenuScript::OnSettingBackPressed() {
  // The busway:: prefix is needed because the member SoundManager hides the class of that name
  // here.
  if (auto* sounds = SoundManager ? SoundManager->GetComponent<busway::SoundManager>() : nullptr) sounds->PlaySound(0);
}

void MainMenuScript::onExitPressed() {
  Click();
  SetActive(quitPanel, true);
}

void MainMenuScript::OnQuitNoPressed() {
  Click();
  SetActive(quitPanel, false);
}

void MainMenuScript::ButtonClickSound() {
  SetActive(MainMenuCanvs, true);
  Click();
}

void MainMenuScript::VehicleSelectionBackButton() {
  Click();
  SetActive(MainMenuCanvs, true);
}

void MainMenuScript::OnSoundPressed() {
  // The click comes before the flip, so it follows the old setting: switching the sound off is
  // heard, switching it on is not.
  Click();
  GC::isSoundOn = !GC::isSoundOn;
  // Must be stored before ApplySoundSwitch, which reads the value back from the store and would
  // otherwise undo the flip.
  PlayerPrefs::SetInt(PrefKeys::MenuSoundOn, GC::isSoundOn ? 1 : 0);
  ApplySoundSwitch();
}

void MainMenuScript::ApplySoundSwitch() {
  // With nothing stored yet, the current value serves as the default, so the switch keeps its
  // state.
  GC::isSoundOn = PlayerPrefs::GetInt(PrefKeys::MenuSoundOn, GC::isSoundOn ? 1 : 0) != 0;
  SetActive(SoundOff, !GC::isSoundOn);
  SetActive(SoundON, GC::isSoundOn);
  AudioSource* music = SourceOn(MenuMusic);
  if (!music) return;
  if (!GC::isSoundOn) music->Stop();
  else if (!music->isPlaying()) music->Play();
}

// ---- level locks -----------------------------------------------------------------

void MainMenuScript::Refresh(const std::vector<Ref<GameObject>>& buttons, int unlocked) {
  for (size_t i = 0; i < buttons.size(); ++i) {
    // With unlocked = 3, indexes 0 to 2 pass and index 3 stops the loop, so levels 1 to 3 open.
    // The signed 64-bit casts keep a count of 0 correct: an unsigned comparison would turn -1 into
    // a huge limit and open every level.
    if (static_cast<int64_t>(i) > static_cast<int64_t>(unlocked) - 1) break;  // never re-locked here
    GameObject* button = buttons[i].get();
    // The overlay is the second child, so a button with fewer children has none to hide; it is
    // skipped and the later buttons are still handled.
    if (!button || button->transform()->childCount() < 2) continue;
    button->transform()->GetChild(1)->gameObject()->SetActive(false);
  }
}

void MainMenuScript::refreshLevel() { Refresh(level, GC::UnlockedLevel); }
void MainMenuScript::refreshProLevel() { Refresh(proLevel, GC::UnlockedProLevel); }
void MainMenuScript::refreshReverseLevel() { Refresh(ReverseLevel, GC::UnlockedReverseLevel); }

// ---- links -----------------------------------------------------------------------

void MainMenuScript::RateUs() {
  Click();
  Application::OpenURL(WithId(StoreAppAddress, ApplicationId));
}

void MainMenuScript::OnRateUSButtonPressed() { RateUs(); }

void MainMenuScript::MoregamesPressed() {
  Click();
  Application::OpenURL(WithId(StoreDeveloperAddress, DeveloperId));
}

void MainMenuScript::PrivacyPolicy() {
  Click();
  Application::OpenURL(PrivacyPolicyLink);
}

void MainMenuScript::Privacy() {
  Click();
  Application::OpenURL(PrivacyPolicyLink2);
}

// The caller supplies the whole address, which is opened as given; the configured pages play no
// part.
void MainMenuScript::PrivcayPolicyFun(const std::string& privacyPolicy) {
  Application::OpenURL(privacyPolicy);
  Click();
}

void MainMenuScript::MoreGamesFun(const std::string& moreGamesURL) {
  Application::OpenURL(moreGamesURL);
  Click();
}

void MainMenuScript::RateUsLater() { Click(); }
void MainMenuScript::RateUsPressed() { Click(); }

// ---- adverts and rewards -----------------------------------------------------------

void MainMenuScript::getHundredCoins() {
  OzmetAdsManager::ShowRewardedAd(&MainMenuScript::onrewardcompletetogetcoins, nullptr);
}

void MainMenuScript::onrewardcompletetogetcoins() {
  // The sum is made in 64 bits and then clamped, so a balance of 2147483600 plus 100 becomes
  // 2147483647 rather than overflowing.
  int64_t balance = static_cast<int64_t>(PlayerPrefs::GetInt(GC::coins, 0)) + kCoinReward;
  balance = std::clamp<int64_t>(balance, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  PlayerPrefs::SetInt(GC::coins, static_cast<int>(balance));
  // Runs after the store is written, because the display shows the stored balance.
  if (showCoins* display = FindObjectOfType<showCoins>()) display->updateCoins();
  // The coins fly to the counter, where the scene has a burst for them.
  if (auto* burst = FindObjectOfType<CurrencyTweener>()) burst->AddCurrency();
}

void MainMenuScript::WatchVideoUnlockNextLevel() {
  // The callback may run after the menu has gone, so it carries a Ref it can test instead of a
  // bare pointer.
  Ref<MainMenuScript> self(this);
  OzmetAdsManager::ShowRewardedAd(
      [self] {
        if (self) self->RewardedVideoComplete();
      },
      nullptr);
}

// Shows the same cover as Awake; the scene change itself is not made here.
void MainMenuScript::StartLevel() {
  OzmetAdsManager::HideLargeBanner();
  StartCoroutine(LoadingCover());
}

void MainMenuScript::ConstentHandle() {
  Transform* own = transform();
  if (own->childCount() < 3) return;
  GameObject* consent = own->GetChild(2)->gameObject();
  if (consent->name() != "Consent" || !consent->activeSelf()) return;
  Transform* inner = consent->transform();
  if (inner->childCount() < 4 || inner->GetChild(3)->gameObject()->activeSelf()) return;
  consent->SetActive(false);
}

}  // namespace busway
