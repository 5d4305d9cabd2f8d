#pragma once
// Roadside scenery: what stands around a level's road, for looks only (no
// colliders, no tags the game tests). A grass ground to the horizon, gravel
// verges outside the walls, a start gate the vehicle drives out through, and
// trees, buildings, lamp posts and fences placed from a generator seeded by
// the level, so each level has its own and a level looks the same every time.
// Nothing is placed within reach of the road, whichever piece passes nearest.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/content/level_data.h"
#include "game/content/route.h"

namespace busway {

// The seed of a level's scenery: its mode and number.
uint64_t ScenerySeed(const LevelData& level);

// Builds "Scenery" under `root`: "Ground", "Verges", "StartGate" and the
// placed items in "Roadside" ("Tree", "Building", "LampPost", "Fence").
GameObject* BuildRoadsideScenery(GameObject& root, uint64_t seed, float spawnAt, const Route& route,
                                 LevelLook look = LevelLook::Day);

// On a level template's root, beside its LevelRoute: builds the scenery when
// the level is spawned into a scene. The templates of every level are kept
// for the whole run, so they carry only this seed, not hundreds of objects.
class RoadsideScenery : public Component {
 public:
  uint64_t seed = 0;
  void Start() override;
};

}  // namespace busway
