#pragma once
// The gameplay scene's driving figures and its light, in files of their own
// beside the scene builder.

namespace busway {

class DrivingHud;
class GameObject;

// The speedometer with gear and distance on the driving interface, the
// controls hint, the fail panel's reason, and the component that fills them
// in and times the drive.
DrivingHud* BuildDrivingHud(GameObject* gameplayUI, GameObject* levelFail);
// Sunlight from the front left, a soft sky light and haze that thickens to
// the horizon.
void BuildGameplayLight();

}  // namespace busway
