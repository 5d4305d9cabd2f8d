#pragma once
// busway render-level MODE N OUT.png (or --file LEVEL.json OUT.png): a picture of a level seen from above,
// for level designers: the road, its walls, hurdles (those without a renderer
// as magenta rings), barriers, the finish line or parking bay, bus stops, the
// dressing, the spawn point (an arrow along the way the level is driven) and
// the centre line of the route, each kind in its own colour (map_kinds.h)
// and every colour named in the legend beside it.

#include <string>

namespace busway {

// Pixels a metre: below 1 a road is a line, above 64 one level is hundreds of
// megapixels. The picture itself may not pass kMaxPictureSide on a side.
inline constexpr float kMinPixelsPerMetre = 1.0f;
inline constexpr float kMaxPixelsPerMetre = 64.0f;
inline constexpr int kMaxPictureSide = 16384;

struct RenderLevelOptions {
  std::string dataDir;  // empty: the shipped data/ the game finds
  std::string mode;     // classic, pro, reverse (or 0, 1, 2)
  int number = 1;       // 1-based
  std::string output;
  std::string file;     // a level file (a generated one) instead of MODE and N; the mode then defaults to classic
  float pixelsPerMetre = 8.0f;
};

// Exit status: 0 when the picture was written, 1 otherwise (with the reason
// on standard error), a scale out of range included.
int RunRenderLevel(const RenderLevelOptions& options);

}  // namespace busway
