/*
 * Copies rewarded-advert readiness to the button on each Update, skipping an unset button.
 */
#include "game/menus/rewarded_ad_button.h"

#include "game/services/facade/ozmet_ads_manager.h"

namespace busway {

void RewardedAdButton::Update() {
  if (Button* b = button.get()) b->set_interactable(OzmetAdsManager::IsRewardedAdReady());
}

}  // namespace busway
