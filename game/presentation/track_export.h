#pragma once
// A generated level written as the shipped levels are, so the level tools
// (validate-levels --file, render-level --file) and the game's own level
// loader take it: the route by piece names, the hurdles the run stood up in
// route coordinates, the spawn point of its start piece. The file is in the
// pieces' own metres, whatever scale the generator placed them at.

#include <string>

#include "engine/core/game_object.h"
#include "game/content/content_loader.h"
#include "game/content/level_data.h"

namespace busway {

// The active pieces under a generated level root, in order; every piece must
// be in `library`.
Loaded<LevelData> DescribeTrack(const GameObject& levelRoot, const PatchLibrary& library);

// The level file's text: one member a line, one hurdle a line.
std::string LevelFileText(const LevelData& level);
// Writes the file through a fresh temporary beside it, so a failed write
// leaves no half a level and no file but PATH is ever replaced; anything at
// PATH but a regular file (a link, a device node, a folder) is refused.
// Returns the reason ("PATH: why") on failure, empty on success.
std::string WriteLevelFile(const std::string& path, const LevelData& level);

}  // namespace busway
