/*
 * Hands the camera on its own object the cull distances of two layers on every update, so changed
 * values are picked up while running.
 */
#include "game/presentation/layer_culling_script.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace busway {

void LayerCullingScript::Update() {
  auto* camera = GetComponent<Camera>();
  if (!camera) return;
  Camera::LayerDistances distances{};
  distances[kPropLayer] = PropDistance;
  distances[kSmallBuildingLayer] = SmallBuildingDistance;
  camera->set_layerCullDistances(distances);
}

}  // namespace busway
