/*
 * Stands up one of a piece's hurdle rows at random, after leaving out rows that crowd the spawn
 * point.
 */
#include "game/presentation/patch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/physics/collider.h"

namespace busway {

void Patch::RemapRefs(const RefRemap& remap) {
  remap(patchBoundRenderer);
  remap(endPoint);
  remap(spawnTransform);
  remap.All(hurdleOptions);
}

bool Patch::OnSpawnPoint(const GameObject& option) const {
  if (!spawnTransform) return false;
  const Transform* spawn = spawnTransform.get();
  // The spawn point's own space is in the piece's metres, whatever the scale
  // the piece was placed at.
  float scale = std::fabs(spawn->lossyScale().x);
  // Guards the division below against a zero scale.
  if (scale <= 0.0f) scale = 1.0f;
  for (Collider* c : option.GetComponentsInChildren<Collider>(true)) {
    Bounds b = c->bounds();
    Vector3 local = spawn->InverseTransformPoint(b.center);
    // Bounds are in world units and local is in the piece's: at scale 1.5, a world extent of 0.75
    // gives a reach of 0.5.
    float reach = std::max(b.extents.x, b.extents.z) / scale;
    if (std::fabs(local.z) - reach < kSpawnClearAlong && std::fabs(local.x) - reach < kSpawnClearAcross) return true;
  }
  return false;
}

bool Patch::SpawnHurdle() {
  std::vector<size_t> allowed;
  for (size_t i = 0; i < hurdleOptions.size(); ++i) {
    // An empty slot stays in the draw; picking it returns true with nothing stood up.
    if (!hurdleOptions[i] || !OnSpawnPoint(*hurdleOptions[i])) allowed.push_back(i);
  }
  if (allowed.empty()) return false;
  size_t pick = allowed[static_cast<size_t>(Random::Range(0, static_cast<int>(allowed.size())))];
  if (GameObject* option = hurdleOptions[pick].get()) option->SetActive(true);
  return true;
}

}  // namespace busway
