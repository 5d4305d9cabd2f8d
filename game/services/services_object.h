#pragma once
// The services object of the first-run scene, built in code: the CSUtility
// component with its configuration (Application::setting("config")), its
// cross-promotion panel (CPInter with CPImageClickable and CPAdClose) and the
// app-open backdrop OpenAdBG. It also points the remote-configuration,
// analytics and ad-network clients at the run's data and cache folders.

#include "engine/core/game_object.h"

namespace busway {

class CSUtility;

// Call from the scene-0 builder. Returns the object carrying CSUtility.
GameObject* BuildServicesObject();

// Points the process's remote-configuration, analytics and ad-network clients
// at the configured URL and folders (Application settings "remote-config",
// "cache", "assets" and the data folder). Safe to call more than once.
void ConfigureServiceClients();

}  // namespace busway
