/*
 * Picks the floor material by a stored index. Start reads the index, brings it into range and
 * shows it, then on some levels steps it on, shows it again and stores it.
 */
#include "game/presentation/change_floor.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/render/mesh_renderer.h"
#include "game/state/game_constants.h"
#include "game/state/pref_keys.h"

namespace busway {

void ChangeFloor::Start() {
  CurFloor = PlayerPrefs::GetInt(PrefKeys::CurrentFloor, 0);
  if (CurFloor < 0 || CurFloor >= kFloorCount) {
    // A hand-edited or foreign preferences file; the floor list has six looks.
    int32_t clamped = std::clamp(CurFloor, int32_t{0}, kFloorCount - 1);
    Log::Warning(fmt::format("ChangeFloor: stored floor {} is out of range, using {}", CurFloor, clamped));
    CurFloor = clamped;
  }
  Log::Info(fmt::format("Current Floor{}{}<<<<<<<<<<<", CurFloor, GameConstants::VehicleID));
  ShowFloor();
  Log::Info(fmt::format("selected Level: {}", GameConstants::SelectedLevel));
  int level = GameConstants::SelectedLevel;
  // Level 0 is excluded by name because 0 % 3 is 0 as well. Levels 3, 6 and 9 step on, and from
  // floor 5 the step wraps to 0.
  if (level != 0 && level % 3 == 0) {
    CurFloor = CurFloor >= kFloorCount - 1 ? 0 : CurFloor + 1;
    ShowFloor();
    PlayerPrefs::SetInt(PrefKeys::CurrentFloor, CurFloor);
  }
}

void ChangeFloor::ShowFloor() {
  auto* renderer = Floor ? Floor->GetComponent<MeshRenderer>() : nullptr;
  if (!renderer || floorMat.empty()) return;
  // The list may hold fewer than six materials: with four, floor 5 shows index 3. The conversion
  // to size_t needs a CurFloor that is not negative, which Start ensures before calling.
  const auto& material = floorMat[std::min<size_t>(CurFloor, floorMat.size() - 1)];
  if (material) renderer->set_sharedMaterial(material);
}

}  // namespace busway
