/*
 * Copies four chase settings into the follow camera, reached through the scene's controller and
 * that controller's model; a gap anywhere on that path leaves the camera as it was.
 */
#include "game/presentation/camera_config.h"

#include "engine/core/game_object.h"
#include "engine/vehicle/follow_camera.h"
#include "game/gameplay/gameplay_controller.h"
#include "game/gameplay/gameplay_model.h"

namespace busway {

void CameraConfig::OnEnable() {
  auto* controller = FindObjectOfType<GameplayController>();
  GameplayModel* model = controller ? controller->_gameplayModel.get() : nullptr;
  FollowCamera* camera = model ? model->vehicleFollowCamera.get() : nullptr;
  if (!camera) return;
  camera->distance = TPSDistance;
  camera->height = TPSHeight;
  camera->offsetX = OffsetX;
  camera->offsetY = OffsetY;
}

}  // namespace busway
