#pragma once
// The garage behind the main menu: its own 3D camera on a rig that the player
// spins by dragging, the eight vehicles as display-only models (no rigid
// bodies, no controllers), the browsing controls, the coin display and the
// locked-vehicle offer.
//
// Lays the garage's UI out inside menuCanvas and returns the garage camera's
// object, which the main menu keeps in its GarageCamera field:
//
//   GameObject* garageCamera = BuildGarage(canvas->gameObject());
//
// Call it once the main panel Mainmenu is a child of menuCanvas: the browsing
// controls NextVehicle, PrevVehicle, SelectVehicle, PlayBtn, UnlockText (with
// UnlockTextImage) and the coin display CoinsText and GetCoins then go straight
// inside Mainmenu, so they come and go with the main panel (without it they
// get a panel of their own, GarageUI). The offer RewardedInterPanel (with
// OfferCountdown, WatchAd and NoThanks) goes last into menuCanvas, over
// everything laid out so far.
//
// Left for the menu to wire, since the handlers are its own:
//   GetCoins   laid out with no handler: bind the menu's coin reward to it,
//              e.g. mainmenu->transform()->Find("GetCoins")->gameObject()
//                     ->GetComponent<Button>()->onClick.AddListener(...);
//   PlayBtn    selects the vehicle on show and is clickable only while that
//              vehicle is unlocked; add the menu's own Play step to it if it
//              should carry on to the mode selection as well.
// The garage fades menuCanvas out during a long drag through a CanvasGroup on
// menuCanvas (added when it has none).

#include "engine/core/game_object.h"

namespace busway {

GameObject* BuildGarage(GameObject* menuCanvas);

}  // namespace busway
