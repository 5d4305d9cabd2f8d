#pragma once
// The garage behind the main menu: its own 3D camera, the eight vehicles as
// display-only models (no rigid bodies, no controllers), the browsing controls
// NextVehicle / PrevVehicle / SelectVehicle / PlayBtn, the coin display
// (CoinsText, GetCoins) and the locked-vehicle offer (RewardedInterPanel with
// UnlockText and NoThanks).
//
// Lays the garage's UI out inside menuCanvas and returns the garage camera's
// object, which the main menu keeps in its GarageCamera field:
//
//   GameObject* garageCamera = BuildGarage(canvas->gameObject());

#include "engine/core/game_object.h"

namespace busway {

GameObject* BuildGarage(GameObject* menuCanvas);

}  // namespace busway
