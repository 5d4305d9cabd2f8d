#pragma once
// rewardedIntersitialHandler: the small dialog shown before a rewarded
// interstitial. It says what the advert grants and counts "Ads Starting in 5
// sec" down to 1 in real time (so it runs while a panel holds the game
// still); when the count runs out, or the player accepts, the services object
// is asked for the advert with the caller's reward action. Declining closes
// the dialog and, when the caller asked for it, shows an ordinary
// interstitial instead. The dialog pays nothing itself: the services object
// runs the action once the advert has paid out.

#include <functional>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"
#include "game/services/rewarded_offer_dialog.h"

namespace busway {

class rewardedIntersitialHandler : public RewardedOfferDialog {
 public:
  static constexpr float kCountdownSeconds = 5.0f;

  // ---- configuration ---------------------------------------------------------
  Ref<Text> giventxt;
  Ref<Text> countertxt;

  // ---- runtime state -----------------------------------------------------------
  float timecounter = kCountdownSeconds;
  std::function<void()> callback;
  bool isShowIntersitial = false;
  bool nothankspressed = false;

  void OnEnable() override;
  void OnDisable() override;
  void RemapRefs(const RefRemap& remap) override;

  void ShowRewardedIntersitital(std::function<void()> callback, std::string rewardTxt,
                                bool isIntersitialshow) override;
  void yesButtonpressed();
  void noThankspressed();

  // "Ads Starting in 5 sec": the seconds in their shortest decimal form.
  static std::string CountdownText(float seconds);

 private:
  Routine Countdown();
  RoutineHandle countdown_;
};

}  // namespace busway
