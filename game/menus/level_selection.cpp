/*
 * Numbers the level buttons, decides which can be clicked and carries a click into the gameplay
 * scene. createLevel writes each button's number, LevelSelection::Start loads the stored progress
 * into GameConstants, and unlockLevels compares the two for the current mode. Levelselection then
 * records the choice and StartLevel loads the scene.
 */
#include "game/menus/level_selection.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/services/facade/ozmet_ads_manager.h"
#include "game/state/game_constants.h"
#include "game/state/pref_keys.h"

namespace busway {
namespace {

using GC = GameConstants;
constexpr int kGameplayScene = 2;

void PlayClick(const Ref<GameObject>& sound) {
  if (!GC::isSoundOn || !sound) return;
  if (auto* source = sound->GetComponent<AudioSource>()) source->Play();
}

}  // namespace

// ---- LevelSelection --------------------------------------------------------------

void LevelSelection::Start() {
  // Each button's Start overwrites this, so it refers to the one that started last.
  instance.reset(this);
  // A damaged store (a count below 1, a frontier below 0) reads as a fresh one,
  // so the first level always stays open.
  GC::CurrentLevel = std::max(0, PlayerPrefs::GetInt(PrefKeys::CurrentLevel, 0));
  GC::CurrentProLevel = std::max(0, PlayerPrefs::GetInt(PrefKeys::CurrentProLevel, 0));
  GC::CurrentReverseLevel = std::max(0, PlayerPrefs::GetInt(PrefKeys::CurrentReverseLevel, 0));
  GC::UnlockedLevel = std::max(1, PlayerPrefs::GetInt(PrefKeys::UnlockedLevel, 1));
  GC::UnlockedProLevel = std::max(1, PlayerPrefs::GetInt(PrefKeys::UnlockedProLevel, 1));
  GC::UnlockedReverseLevel = std::max(1, PlayerPrefs::GetInt(PrefKeys::UnlockedReverseLevel, 1));
  // Has to come after the counts are loaded, since it compares against them.
  unlockLevels();
  SoundManager.reset(GameObject::FindWithTag("Sound"));
}

void LevelSelection::RemapRefs(const RefRemap& remap) {
  remap(SoundManager);
  remap(loadingCanvas);
}

// The result holds for ModeID as it is at the call; a later change of mode needs another call.
// With an unlocked count of 3, buttons 1 to 3 are clickable and 4 is not. A button still numbered
// 0 passes against any count of 1 or more.
void LevelSelection::unlockLevels() {
  auto* button = GetComponent<Button>();
  if (!button) return;
  switch (GC::ModeID) {
    case kModeClassic: button->set_interactable(GC::UnlockedLevel >= level); break;
    case kModePro: button->set_interactable(GC::UnlockedProLevel >= Prolevel); break;
    case kModeReverse: button->set_interactable(GC::UnlockedReverseLevel >= Prolevel); break;
    default: break;
  }
}

void LevelSelection::Levelselection() {
  Log::Info("Level selection click okay");
  PlayClick(SoundManager);
  switch (GC::ModeID) {
    case kModeClassic:
      // Level 5 is stored as index 4 while GC::Level gets 5. The other modes take the index from
      // level and the number from Prolevel, which agree because createLevel writes the same value
      // to both.
      GC::SelectedLevel = level - 1;
      PlayerPrefs::SetInt(PrefKeys::SelectedLevel, GC::SelectedLevel);
      GC::Level = level;
      break;
    case kModePro:
      GC::SelectedProLevel = level - 1;
      PlayerPrefs::SetInt(PrefKeys::SelectedProLevel, GC::SelectedProLevel);
      GC::ProLevel = Prolevel;
      break;
    case kModeReverse:
      GC::SelectedReverseLevel = level - 1;
      PlayerPrefs::SetInt(PrefKeys::SelectedReverseLevel, GC::SelectedReverseLevel);
      GC::ReverseLevel = Prolevel;
      break;
    default: break;
  }
  // Reached for an unknown mode too, with the earlier selection left as it was.
  StartLevel();
}

void LevelSelection::StartLevel() {
  Log::Info("start Level call okay");
  Log::Info("start Level call after ad okay");
  // The cover goes up before the load is requested, so it is already active when the scene change
  // begins.
  if (loadingCanvas) loadingCanvas->SetActive(true);
  SceneManager::LoadScene(kGameplayScene);
}

// ---- createLevel -------------------------------------------------------------------

std::string createLevel::Label(int n) { return (n <= 9 ? "0" : "") + std::to_string(n); }

void createLevel::OnEnable() {
  for (size_t i = 0; i < levels.size(); ++i) {
    GameObject* button = levels[i].get();
    // An empty slot still uses up its number: with index 2 empty, the next button is level 4,
    // labelled "04".
    if (!button) continue;
    int n = static_cast<int>(i) + 1;
    if (auto* selection = button->GetComponent<LevelSelection>()) {
      selection->level = n;
      selection->Prolevel = n;
    }
    Transform* t = button->transform();
    // The label must be the button's first child; without one the button keeps its number but
    // shows no new text.
    if (t->childCount() < 1) continue;
    if (auto* label = t->GetChild(0)->gameObject()->GetComponent<Text>()) label->set_text(Label(n));
  }
}

// ---- UnlockLevels ------------------------------------------------------------------

void UnlockLevels::OnEnable() { Log::Info(std::string("vslur of") + (GC::GarageOn ? "True" : "False")); }

void UnlockLevels::unlockLevels() {
  if (GC::isSoundOn) {
    PlayClick(soundManager);
    OzmetAdsManager::ShowInterstitialAd();
  }
  GC::GarageOn = false;
  // A missing key keeps the count already in memory.
  GC::UnlockedLevel = PlayerPrefs::GetInt(PrefKeys::UnlockedLevel, GC::UnlockedLevel);
  GC::UnlockedReverseLevel = PlayerPrefs::GetInt(PrefKeys::UnlockedReverseLevel, GC::UnlockedReverseLevel);
}

}  // namespace busway
