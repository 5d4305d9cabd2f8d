#pragma once
// BusSelection: the garage's browser of the eight vehicles (indices 0 .. 7).
// Next and previous step through them one at a time; an unlocked vehicle on
// show is at once the one the gameplay scene spawns ("SelectVehicleID"), a
// locked one shows the Classic level that opens it and makes play unclickable.
// Vehicle i (1 .. 7) opens at Classic level 5 x i, or for good after a watched
// rewarded video ("rewardbike" + i = 1) or once bought ("boughtbike" + i = 1).
//
// Stepping forward onto a locked vehicle while a rewarded video is ready opens
// the unlock offer: its countdown reads "Ads Starting in 5 sec" down to 1 in
// real time and then asks for the video, unless the player said no thanks.
// The reward goes to the vehicle that was on show when the offer opened and
// is stored even if the garage is gone by the time the advert pays.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"

namespace busway {

class BusSelection : public Component {
 public:
  static constexpr int kVehicleCount = 8;
  static constexpr int kLastVehicle = kVehicleCount - 1;
  static constexpr int kLevelsPerVehicle = 5;
  static constexpr float kOfferSeconds = 5.0f;

  // ---- configuration ---------------------------------------------------------
  int bikeIndex = 0;                       // also the vehicle on show while browsing
  std::vector<Ref<GameObject>> Bikes;      // one display model per index
  Ref<GameObject> UnlockText;              // carries the Text with the level needed
  Ref<GameObject> UnlockTextImage;
  Ref<GameObject> SoundManager;            // carries the click's AudioSource
  Ref<GameObject> PlayBtn;                 // carries a Button
  Ref<GameObject> SelectBtn;               // carries a Button; refuses a locked vehicle, so greyed with PlayBtn
  Ref<GameObject> NextButton, PreviousButton;
  Ref<Text> countertxt;
  Ref<GameObject> rewardedInterPanel;
  std::vector<Ref<GameObject>> carIcons;   // one picture per index, inside the offer

  // ---- runtime state -----------------------------------------------------------
  float timecounter = kOfferSeconds;
  bool nothank = false;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void RemapRefs(const RefRemap& remap) override;

  void ManagCars();
  // "nextB" steps forward, "prevB" back; any other name does nothing.
  void MainMenuButtons(const std::string& ButtonName);
  // Selects the vehicle on show; a locked one is refused.
  void onSelectPressed();
  void nothankspressed();
  // Closes the offer and asks the services object for the rewarded video.
  void RewardedToUnlockCar();
  // The reward: unlocks the vehicle the offer was opened for (the one on show
  // when no offer has opened).
  void OnrewardedComplete();

  // Shows the vehicle on show again, as it stands now (after a purchase).
  void ShowCurrent();

  // The unlock rule, on GameConstants::UnlockedLevel, the stored rewards and purchases.
  static int LevelNeeded(int index) { return index * kLevelsPerVehicle; }
  static bool IsUnlocked(int index);
  // Opened whatever the progress: by a watched video ("rewardbike") or bought ("boughtbike").
  static bool OpenedForGood(int index);
  // Whether the vehicle on show is shown locked (its lock note up, play refused).
  bool shownLocked() const { return shownLocked_; }
  // The vehicle an open (or the last) offer is for; -1 before any offer.
  int offerVehicle() const { return offerVehicle_; }

 private:
  void Step(int delta);
  void ShowUnlocked(int index);
  void ShowLocked(int index, int levelNeeded, bool offerAllowed);
  void ShowOnly(int index);
  void ShowLock(bool locked, int levelNeeded);
  void Click();
  Routine UnlockOffer();

  RoutineHandle offer_;
  int offerVehicle_ = -1;
  bool shownLocked_ = false;
};

}  // namespace busway
