#include "game/menus/bus_selection.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/preferences.h"
#include "engine/ui/button.h"
#include "game/menus/rewarded_intersitial_handler.h"
#include "game/services/cs_utility.h"
#include "game/state/game_constants.h"
#include "game/state/pref_keys.h"

namespace busway {
namespace {

using GC = GameConstants;

void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->SetActive(active);
}

// Deactivates every element (unset ones are skipped) and activates the one at
// `index` if there is one.
void ShowOnlyOf(const std::vector<Ref<GameObject>>& list, int index) {
  for (const Ref<GameObject>& o : list) SetActive(o, false);
  if (index >= 0 && index < static_cast<int>(list.size())) SetActive(list[static_cast<size_t>(index)], true);
}

bool InRange(int index) { return index >= 0 && index <= BusSelection::kLastVehicle; }

// Stored at once, whatever becomes of the garage: the reward was earned.
void StoreRewardUnlock(int index) {
  if (!InRange(index)) {
    Log::Warning("BusSelection: no vehicle " + std::to_string(index) + " to unlock");
    return;
  }
  PlayerPrefs::SetInt(PrefKeys::RewardBike(index), 1);
}

}  // namespace

bool BusSelection::IsUnlocked(int index) {
  if (!InRange(index)) return false;
  if (index == 0) return true;
  return GC::UnlockedLevel >= LevelNeeded(index) || OpenedForGood(index);
}

bool BusSelection::OpenedForGood(int index) {
  return PlayerPrefs::GetInt(PrefKeys::RewardBike(index), 0) == 1 ||
         PlayerPrefs::GetInt(PrefKeys::BoughtBike(index), 0) == 1;
}

void BusSelection::ShowCurrent() {
  if (bikeIndex < 0 || bikeIndex >= static_cast<int>(Bikes.size())) return;
  if (IsUnlocked(bikeIndex)) {
    ShowUnlocked(bikeIndex);
  } else {
    ShowLocked(bikeIndex, LevelNeeded(bikeIndex), /*offerAllowed=*/false);
  }
}

// ---- hooks -------------------------------------------------------------------------

void BusSelection::Awake() {
  GC::UnlockedLevel = PlayerPrefs::GetInt(PrefKeys::UnlockedLevel, 1);
  GC::VehicleID = PlayerPrefs::GetInt(PrefKeys::VehicleID, 0);
  SetActive(UnlockText, false);
  SetActive(UnlockTextImage, false);
  bikeIndex = Mathf::Clamp(bikeIndex, 0, kLastVehicle);
}

void BusSelection::Start() {
  GC::CurrentBus = PlayerPrefs::GetInt(PrefKeys::CurrentBus, 0);
  GC::CurrentVehicle = PlayerPrefs::GetInt(PrefKeys::CurrentVehicle, 0);
  GC::VehicleID = PlayerPrefs::GetInt(PrefKeys::VehicleID, 0);
  SetActive(UnlockText, false);
  SetActive(UnlockTextImage, false);

  // The garage opens on the vehicle the player last chose, not on the first
  // one: it is the one the next level spawns. Only shown here, so a fresh
  // install still has no stored selection.
  int last = std::min(kLastVehicle, static_cast<int>(Bikes.size()) - 1);
  if (last < 0) return;
  bikeIndex = Mathf::Clamp(PlayerPrefs::GetInt(PrefKeys::SelectVehicleID, bikeIndex), 0, last);
  bool unlocked = IsUnlocked(bikeIndex);
  if (unlocked) GC::VehicleID = bikeIndex;
  ShowLock(!unlocked, LevelNeeded(bikeIndex));
  ShowOnly(bikeIndex);
}

void BusSelection::OnEnable() { SetActive(rewardedInterPanel, false); }

void BusSelection::Update() { ManagCars(); }

void BusSelection::RemapRefs(const RefRemap& remap) {
  remap.All(Bikes);
  remap(UnlockText);
  remap(UnlockTextImage);
  remap(SoundManager);
  remap(PlayBtn);
  remap(SelectBtn);
  remap(NextButton);
  remap(PreviousButton);
  remap(countertxt);
  remap(rewardedInterPanel);
  remap.All(carIcons);
}

// ---- browsing ----------------------------------------------------------------------

void BusSelection::ManagCars() {
  if (bikeIndex >= 1 && bikeIndex <= kLastVehicle - 1) {
    SetActive(NextButton, true);
    SetActive(PreviousButton, true);
  }
  if (bikeIndex == 0) SetActive(PreviousButton, false);
  if (bikeIndex == kLastVehicle) SetActive(NextButton, false);
}

void BusSelection::MainMenuButtons(const std::string& ButtonName) {
  if (ButtonName == "nextB") {
    Step(+1);
  } else if (ButtonName == "prevB") {
    Step(-1);
  }
}

void BusSelection::Step(int delta) {
  GC::VehicleID = PlayerPrefs::GetInt(PrefKeys::VehicleID, 0);
  if (delta > 0 && bikeIndex < kLastVehicle) ++bikeIndex;
  if (delta < 0 && bikeIndex > 0) --bikeIndex;
  if (bikeIndex >= static_cast<int>(Bikes.size())) bikeIndex = 0;

  int needed = LevelNeeded(bikeIndex);
  if (bikeIndex == 0 || GC::UnlockedLevel >= needed) {
    ShowUnlocked(bikeIndex);
  } else {
    ShowLocked(bikeIndex, needed, /*offerAllowed=*/delta > 0);
  }
  Click();
}

void BusSelection::ShowUnlocked(int index) {
  GC::VehicleID = index;
  PlayerPrefs::SetInt(PrefKeys::SelectVehicleID, index);
  ShowLock(false, 0);
  ShowOnly(index);
}

void BusSelection::ShowLocked(int index, int levelNeeded, bool offerAllowed) {
  if (OpenedForGood(index)) {
    ShowUnlocked(index);
    return;
  }
  // The offer plays a rewarded video, so it opens only when one is ready.
  CSUtility* services = CSUtility::Instance();
  if (offerAllowed && rewardedInterPanel && services && services->isRewardedVideoAdAvailable()) {
    ShowOnlyOf(carIcons, index);
    SetActive(rewardedInterPanel, true);
    // One offer at a time: this one clears the decline flag, so an earlier
    // count left running would end in a video the player had said no to.
    if (offer_.valid()) StopCoroutine(offer_);
    offerVehicle_ = index;
    offer_ = StartCoroutine(UnlockOffer());
  }
  ShowLock(true, levelNeeded);
  ShowOnly(index);
}

void BusSelection::ShowOnly(int index) { ShowOnlyOf(Bikes, index); }

// The lock note with the level needed; select and play clickable only without it.
void BusSelection::ShowLock(bool locked, int levelNeeded) {
  shownLocked_ = locked;
  if (GameObject* text = UnlockText.get(); text && locked) {
    if (Text* t = text->GetComponent<Text>()) t->set_text(std::to_string(levelNeeded));
  }
  SetActive(UnlockText, locked);
  SetActive(UnlockTextImage, locked);
  for (const Ref<GameObject>& control : {PlayBtn, SelectBtn}) {
    if (GameObject* o = control.get()) {
      if (Button* button = o->GetComponent<Button>()) button->set_interactable(!locked);
    }
  }
}

void BusSelection::Click() {
  if (!GC::isSoundOn) return;
  GameObject* sound = SoundManager.get();
  AudioSource* source = sound ? sound->GetComponent<AudioSource>() : nullptr;
  if (source && source->isActiveAndEnabled()) source->Play();
}

void BusSelection::onSelectPressed() {
  if (!InRange(bikeIndex)) return;
  if (!IsUnlocked(bikeIndex)) {
    Log::Info("BusSelection: vehicle " + std::to_string(bikeIndex) + " is locked; the selection stays " +
              std::to_string(PlayerPrefs::GetInt(PrefKeys::SelectVehicleID, 0)));
    return;
  }
  GC::VehicleID = bikeIndex;
  PlayerPrefs::SetInt(PrefKeys::SelectVehicleID, bikeIndex);
  Log::Info(std::to_string(bikeIndex));
}

// ---- the unlock offer --------------------------------------------------------------

void BusSelection::nothankspressed() {
  nothank = true;
  SetActive(rewardedInterPanel, false);
}

Routine BusSelection::UnlockOffer() {
  timecounter = kOfferSeconds;
  nothank = false;
  do {
    if (countertxt) countertxt->set_text(rewardedIntersitialHandler::CountdownText(timecounter));
    co_await WaitForSecondsRealtime{1};
    timecounter -= 1;
  } while (timecounter > 0);
  offer_ = {};
  if (!nothank) RewardedToUnlockCar();
}

void BusSelection::RewardedToUnlockCar() {
  Log::Info(".........");
  // Accepting early is the answer: the count must not ask a second time.
  if (offer_.valid()) {
    StopCoroutine(offer_);
    offer_ = {};
  }
  SetActive(rewardedInterPanel, false);
  CSUtility* services = CSUtility::Instance();
  if (!services) return;
  int index = offerVehicle_ >= 0 ? offerVehicle_ : bikeIndex;
  // The advert may pay after the garage is gone (a scene change mid-video):
  // the unlock is stored regardless, the display refreshed only if it is there.
  services->showRewardedVideoAds([self = Ref<BusSelection>(this), index] {
    StoreRewardUnlock(index);
    if (self && self->bikeIndex == index) self->ShowUnlocked(index);
  });
}

void BusSelection::OnrewardedComplete() {
  int index = offerVehicle_ >= 0 ? offerVehicle_ : bikeIndex;
  StoreRewardUnlock(index);
  if (bikeIndex == index) ShowUnlocked(index);
}

}  // namespace busway
