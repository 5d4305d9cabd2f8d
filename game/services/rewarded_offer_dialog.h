#pragma once
// What the services object needs of the rewarded-interstitial offer dialog
// (rewardedIntersitialHandler, written with the menus): it opens the dialog
// with the caller's reward action, the offer text and whether declining falls
// back to an ordinary interstitial. The dialog derives from this, so the
// services library does not depend on the menus that depend on it.

#include <functional>
#include <string>

#include "engine/core/component.h"

namespace busway {

class RewardedOfferDialog : public Component {
 public:
  virtual void ShowRewardedIntersitital(std::function<void()> callback, std::string rewardTxt,
                                        bool isIntersitialshow) = 0;
};

}  // namespace busway
