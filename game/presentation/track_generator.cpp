/*
 * Builds a level by chaining copies of road pieces, each set down at the end point of the one
 * before. A run sorts the library by type, draws one style, checks the library and then places a
 * start, the middle pieces and a finish. Middle pieces are placed first and tested afterwards: one
 * that turns back or overlaps is removed and another is drawn. The moving end point, the hurdle
 * count and the start direction are shared between the steps, so a run must reset them before
 * placing anything.
 */
#include "game/presentation/track_generator.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "game/gameplay/level_controller.h"
#include "game/gameplay/level_model.h"

namespace busway {
namespace {

constexpr float kPieceScale = 1.5f;
// A road may swing to either side, but never further than square to the way
// it set out: past that it heads back towards its own start.
constexpr float kMostHeading = 90.5f;

// Heading in degrees from +z towards +x: the direction (1, 0, 1) gives 45.
float Yaw(const Vector3& v) { return std::atan2(v.x, v.z) * Mathf::Rad2Deg; }

}  // namespace

void TrackGenerator::RemapRefs(const RefRemap& remap) {
  remap.All(patches);
  remap(platformTransform);
  remap(levelsParent);
  remap(levelParent);
}

void TrackGenerator::InitializeVariables() {
  // Rebuilt from the patches list on each run; without the clear, a second run would list every
  // piece twice.
  patchesDict.clear();
  for (const Ref<Patch>& patch : patches) {
    if (!patch) continue;
    patchesDict[patch->patchType].push_back(patch);
    Log::Info(PatchTypeName(patch->patchType));
  }
  // With no end point to attach to, the first piece keeps the pose of its template.
  platformTransform.reset();
  hurdleSpawnCount = 0;
  propType = static_cast<PropType>(Random::Range(0, kPropTypeCount));
}

// Reads patchesDict, so InitializeVariables must have run. Every style is checked, not just the
// one drawn, so whether a library is accepted does not depend on the draw.
std::string TrackGenerator::LibraryFault() const {
  for (int s = 0; s < kPropTypeCount; ++s) {
    for (PatchType needed : {PatchType::StartingPoint, PatchType::FinishPoint}) {
      bool found = false;
      auto it = patchesDict.find(needed);
      if (it != patchesDict.end()) {
        for (const Ref<Patch>& p : it->second) found = found || (p && static_cast<int>(p->propType) == s);
      }
      if (!found) {
        return "Track pieces: style " + std::string(PropTypeName(static_cast<PropType>(s))) + " has no " +
               std::string(PatchTypeName(needed)) + " piece; no track is generated";
      }
    }
  }
  return {};
}

void TrackGenerator::GenerateTrack() {
  // Checked before any root is made, so a refused run leaves nothing behind
  // and the next run keeps the number.
  if (trackLength < 2) {
    Log::Error("Track Length should be greater than 1");
    return;
  }
  InitializeVariables();
  if (std::string fault = LibraryFault(); !fault.empty()) {
    Log::Error(fault);
    return;
  }
  if (!levelsParent) {
    levelsParent = GameObject::Create("Levels");
    // A new parent starts the numbering again at 1.
    levelIndex = 1;
  }
  // The previous level is switched off, not destroyed.
  if (levelParent) levelParent->SetActive(false);
  GameObject* level = GameObject::Create("Level " + std::to_string(levelIndex));
  level->transform()->SetParent(levelsParent->transform(), false);
  auto* model = level->AddComponent<LevelModel>();
  level->AddComponent<LevelController>()->_levelModel = model;
  // Must be set before PerformAction: the pieces are parented to it, and the start piece writes
  // its spawn point into its LevelModel.
  levelParent = level;
  PerformAction();
}

void TrackGenerator::PerformAction() {
  patchIndex = 0;
  if (trackLength < 2) {
    Log::Error("Track Length should be greater than 1");
    return;
  }
  // A piece stands up at most one hurdle row, so more than one per piece could never be met.
  if (hurdleCounts > trackLength) hurdleCounts = trackLength;
  Transform* parent = levelParent ? levelParent->transform() : nullptr;
  for (patchIndex = 0; patchIndex < trackLength; ++patchIndex) {
    if (patchIndex == 0) {
      LoadPatch(PatchType::StartingPoint, parent);
    } else if (patchIndex == trackLength - 1) {
      LoadPatch(PatchType::FinishPoint, parent);
    } else {
      bool settled = false;
      for (int draw = 0; draw < kMaxDraws && !settled; ++draw) {
        // Only a refusal leads to another draw; a type with no matching piece ends the search too.
        settled = TryLoadPatch(DrawMiddleType(), parent, true) != Placed::Refused;
      }
      // Unlucky draws: take the first kind that fits rather than leave a gap.
      for (PatchType kind : {PatchType::Straight, PatchType::LeftTurn, PatchType::RightTurn}) {
        if (!settled) settled = TryLoadPatch(kind, parent, true) != Placed::Refused;
      }
      if (!settled) Log::Warning("Track Generator: no piece fits at place " + std::to_string(patchIndex) + "; it stays empty");
    }
  }
  ++levelIndex;
}

// Each turn has a chance of 1 in 3. The remaining third is straight, or with containers on splits
// into 4 in 15 straight and 1 in 15 container.
PatchType TrackGenerator::DrawMiddleType() const {
  int r = Random::Range(0, 3);  // 0 to 2
  if (r == 2) return PatchType::RightTurn;
  if (r == 1) return PatchType::LeftTurn;
  if (!isContainer) return PatchType::Straight;
  return Random::Range(0, 5) == 4 ? PatchType::Container : PatchType::Straight;  // 0 to 4
}

void TrackGenerator::LoadPatch(PatchType patchType, Transform* parentObj) { TryLoadPatch(patchType, parentObj, false); }

// Places a copy of the first matching piece at the current end point. With mustFit false, as for
// the start and the finish, the copy stays wherever it lands.
TrackGenerator::Placed TrackGenerator::TryLoadPatch(PatchType patchType, Transform* parentObj, bool mustFit) {
  const Patch* chosen = nullptr;
  if (auto it = patchesDict.find(patchType); it != patchesDict.end()) {
    for (const Ref<Patch>& p : it->second) {
      // Containers are used whatever the style of the run; other types must match it.
      if (p && (patchType == PatchType::Container || p->propType == propType)) {
        chosen = p.get();
        break;
      }
    }
  }
  if (!chosen) return Placed::NoPiece;

  GameObject* clone = GameObject::Instantiate(chosen->gameObject());
  if (!clone) return Placed::NoPiece;
  if (platformTransform) clone->transform()->SetPositionAndRotation(platformTransform->position(), platformTransform->rotation());
  // Parented with its world pose kept, so the position just given survives.
  clone->transform()->SetParent(parentObj, true);
  clone->transform()->set_localScale({kPieceScale, kPieceScale, kPieceScale});
  // The colliders were made where the copy first stood; the placement queries
  // must find them where it stands now.
  for (Collider* c : clone->GetComponentsInChildren<Collider>()) c->Refresh();
  Patch* piece = clone->GetComponent<Patch>();

  if (mustFit && (TurnsBack(*piece) || IsOverLapping(piece->patchBoundRenderer.get()))) {
    clone->SetActive(false);
    // Detached at once, so the refused copy is no longer among the level's children, whenever the
    // destruction itself takes effect.
    clone->transform()->SetParent(nullptr, true);
    Destroy(clone);
    return Placed::Refused;
  }
  if (patchType == PatchType::StartingPoint) {
    startForward_ = clone->transform()->forward();
    if (levelParent) {
      if (auto* model = levelParent->GetComponent<LevelModel>()) model->spawnTransform = piece->spawnTransform;
    }
  }
  // Hurdles go to the earliest pieces that can take one. The count is tested first, because
  // SpawnHurdle already stands a row up; a piece without a usable row uses up none of the count.
  if (hurdleSpawnCount < hurdleCounts && piece->SpawnHurdle()) ++hurdleSpawnCount;
  // Moved on only after the tests above, which need it to point at the previous piece's end.
  platformTransform = piece->endPoint;
  return Placed::Yes;
}

bool TrackGenerator::TurnsBack(const Patch& piece) const {
  if (!piece.endPoint) return false;
  // DeltaAngle takes the short way round, so headings of 170 and -170 are 20 apart. A road that
  // set out at 0 may end at 90 but not at 135.
  return std::fabs(Mathf::DeltaAngle(Yaw(startForward_), Yaw(piece.endPoint->forward()))) > kMostHeading;
}

bool TrackGenerator::IsOverLapping(MeshRenderer* renderer) {
  if (!renderer) return false;
  Bounds bounds = renderer->bounds();
  Vector3 point = bounds.center;
  // Looks from a little ahead of the joint; the first piece uses its own centre.
  if (platformTransform) point = platformTransform->position() + platformTransform->forward() * 3.5f;
  // Wide enough to hold the whole footprint, however far it reaches past the point.
  float radius = bounds.extents.magnitude() + Vector3::Distance(point, bounds.center);
  const Patch* own = renderer->gameObject()->GetComponentInParent<Patch>();
  const Patch* previous = platformTransform ? platformTransform->gameObject()->GetComponentInParent<Patch>() : nullptr;
  // The sphere only gathers candidates; the boxes compared below decide.
  for (Collider* c : Physics::OverlapSphere(point, radius)) {
    GameObject* o = c->gameObject();
    if (o == renderer->gameObject()) continue;
    const Patch* owner = o->GetComponentInParent<Patch>();
    // The previous piece touches this one at the joint, so counting it would refuse every
    // placement.
    if (owner && (owner == own || owner == previous)) continue;
    // A collider without a MeshRenderer beside it has no box to compare and does not block the
    // piece.
    auto* other = o->GetComponent<MeshRenderer>();
    if (other && other->bounds().Intersects(bounds)) return true;
  }
  return false;
}

}  // namespace busway
