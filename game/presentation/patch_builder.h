#pragma once
// The track generator's piece templates, built from the road pieces of
// data/patches.json through the engine's template cache.
//
// A template "Patch <piece name>" carries its Patch and, as children:
//   "PieceNN name"     the road, as a level template has it (walls tag "Barrier")
//   "EndPoint"         the end of the centre line, facing on
//   "SpawnPoint"       start pieces only: where the vehicle is put
//   "Bounds"           a box over the whole footprint, never drawn
//   "HurdleOption1" .. one per hurdle option of the piece, inactive: a row of
//                      the piece's style's props across the road
// The piece starts at its origin, facing +z, in the piece's own metres.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "game/content/level_data.h"
#include "game/presentation/patch.h"

namespace busway {

// "Patch Straight": the template key of a piece, and its root's name.
std::string PatchTemplateKey(std::string_view pieceName);
// The piece name back from a template's or a copy's root ("" if it is none).
std::string PieceNameOf(const GameObject& patchRoot);

GameObject* BuildPatchTemplate(const PieceData& piece);
// Every piece of the library, in file order: a TrackGenerator's `patches`.
std::vector<Ref<Patch>> BuildPatchTemplates(const PatchLibrary& library);

// Where the props of a hurdle option stand: offsets across the road, metres
// right of the centre line. As many props as fit the option's width at their
// pitch (one at least), centred on the option.
std::vector<float> HurdleOptionOffsets(const HurdleOption& option, HurdleKind kind);

}  // namespace busway
