#pragma once
// TrackGenerator: the level designers' tool that assembles a new level from a
// library of road pieces (`patches`): a start piece, a random run of
// straights, left and right turns (and container pieces when `isContainer`),
// then a finish piece, all of one prop style drawn at random, with hurdles on
// the first pieces that have options. Each run adds a level root "Level N"
// under the "Levels" root, with a LevelModel (its spawn point taken from the
// start piece) and a LevelController, and deactivates the level of the run
// before. Nothing in the game calls it: GenerateTrack() is an authoring action
// (busway generate-track).
//
// A run never lets the road run into itself: a middle piece that would turn
// the road back on its own heading, or whose footprint meets a piece already
// placed (IsOverLapping), is taken away and drawn again; after a few unlucky
// draws the first kind that fits is taken.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "game/presentation/patch.h"

namespace busway {

class TrackGenerator : public Component {
 public:
  std::vector<Ref<Patch>> patches;
  std::map<PatchType, std::vector<Ref<Patch>>> patchesDict;
  int32_t trackLength = 3;
  int32_t hurdleCounts = 0;
  bool isContainer = false;
  int32_t patchIndex = 0;
  int32_t levelIndex = 0;
  int32_t hurdleSpawnCount = 0;
  Ref<Transform> platformTransform;
  Ref<GameObject> levelsParent;
  Ref<GameObject> levelParent;
  PropType propType = PropType::Cones;

  void GenerateTrack();
  void InitializeVariables();
  void PerformAction();
  void LoadPatch(PatchType patchType, Transform* parentObj);
  // Whether the footprint of `renderer` (a placed piece's bounds) meets
  // another piece: the piece itself and the one it attaches to, which always
  // touch it, do not count.
  bool IsOverLapping(MeshRenderer* renderer);

  // Draws for a middle piece before the first kind that fits is taken.
  static constexpr int kMaxDraws = 8;

  void RemapRefs(const RefRemap& remap) override;

 private:
  enum class Placed { Yes, NoPiece, Refused };
  Placed TryLoadPatch(PatchType patchType, Transform* parentObj, bool mustFit);
  PatchType DrawMiddleType() const;
  bool TurnsBack(const Patch& piece) const;
  std::string LibraryFault() const;

  Vector3 startForward_ = Vector3::forward();
};

}  // namespace busway
