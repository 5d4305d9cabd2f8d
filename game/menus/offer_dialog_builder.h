#pragma once
// Lays out the rewarded-offer dialog RewardedOffer (offer text, countdown,
// OfferYes and OfferNo) under `parent`, inactive until an offer opens it.

#include "engine/core/game_object.h"

namespace busway {

class rewardedIntersitialHandler;

rewardedIntersitialHandler* BuildRewardedOfferDialog(GameObject* parent);

}  // namespace busway
