#pragma once
// rewardedInterforVichles: the same countdown offer, kept for vehicle offers.
// Nothing opens it by itself; a scene that carries it calls its operations.

#include "game/menus/rewarded_intersitial_handler.h"

namespace busway {

class rewardedInterforVichles : public rewardedIntersitialHandler {};

}  // namespace busway
