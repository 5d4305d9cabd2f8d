#pragma once
// Patch: one road piece of the track generator's library. A template holds
// the road, the point where the next piece attaches (`endPoint`), on start
// pieces the vehicle's spawn point, the box of the piece's footprint
// (`patchBoundRenderer`, a renderer that is never drawn) and its hurdle
// options: alternative rows of props, inactive until one is stood up.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/level_data.h"

namespace busway {

class Patch : public Component {
 public:
  PatchType patchType = PatchType::Straight;
  PropType propType = PropType::Cones;
  Ref<MeshRenderer> patchBoundRenderer;
  Ref<Transform> endPoint;
  Ref<Transform> spawnTransform;
  std::vector<Ref<GameObject>> hurdleOptions;

  // Stands up one hurdle option drawn at random; false when the piece has
  // none. Options that would stand on the spawn point are never drawn.
  bool SpawnHurdle();

  // Whether a prop of the option comes inside the clear box around the spawn
  // point (false when the piece has no spawn point).
  bool OnSpawnPoint(const GameObject& option) const;

  void RemapRefs(const RefRemap& remap) override;
};

}  // namespace busway
