#pragma once
// GameplayModel: the gameplay scene's template lists (vehicles by garage
// index, levels by mode and level index) and the follow camera that chases
// whichever vehicle is spawned.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/vehicle/follow_camera.h"
#include "game/gameplay/level_model.h"

namespace busway {

class GameplayModel : public Component {
 public:
  Ref<FollowCamera> vehicleFollowCamera;
  std::vector<Ref<Transform>> vehicles;
  std::vector<Ref<LevelModel>> levelModels;
  std::vector<Ref<LevelModel>> prolevelModels;
  std::vector<Ref<LevelModel>> reverselevelModels;

  void RemapRefs(const RefRemap& remap) override {
    remap(vehicleFollowCamera);
    remap.All(vehicles);
    remap.All(levelModels);
    remap.All(prolevelModels);
    remap.All(reverselevelModels);
  }
};

}  // namespace busway
