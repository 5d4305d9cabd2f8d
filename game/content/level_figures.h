#pragma once
// The figures a level designer reads off a level file: how long, how many
// bends, hurdles and gates, and how narrow its tightest gate is. Worked out
// from the level's data alone, with no world built.

#include "game/content/level_data.h"

namespace busway {

struct LevelFigures {
  float length = 0.0f;        // metres of route
  int turns = 0;              // bends of the route
  int hurdles = 0;            // props standing on the road
  int gates = 0;              // rows of hurdles and barriers across the road
  // Metres free in the tightest gate's way through (between props, barriers
  // and walls); the narrowest piece's width when the level has no gate.
  float narrowestGap = 0.0f;
};

// Half the width a prop takes across the road: its collider's, as built.
float HurdleHalfWidth(HurdleKind kind);

// Hurdles and barriers within this many metres along of one another form one gate.
inline constexpr float kGateDepth = 0.5f;

LevelFigures MeasureLevelFigures(const LevelData& level);

}  // namespace busway
