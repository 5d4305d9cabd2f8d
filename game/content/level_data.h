#pragma once
// What a level is made of, as read from data/patches.json and data/levels/.
//
// A level is a route: road pieces chained end to end from the origin, facing
// +z. Everything placed along it (hurdles, extra barriers, the spawn point) is
// given in route coordinates: `at` metres along the centre line from the start
// of the route, `offset` metres to the right of it (negative: left).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace busway {

// The modes of the game, numbered as the stored selection numbers them.
enum class GameMode { Classic = 0, Pro = 1, Reverse = 2 };
inline constexpr int kGameModeCount = 3;
inline constexpr int kLevelsPerMode = 40;

// "classic", "pro", "reverse": the folder of the mode's levels.
std::string_view ModeFolder(GameMode mode);
// Accepts the folder name, the display name or the number ("2").
bool ParseGameMode(std::string_view text, GameMode& out);

// The kinds of road piece, numbered as the track generator numbers them. A
// Container piece is a straight lined with shipping containers.
enum class PatchType : int32_t { StartingPoint, Straight, Container, LeftTurn, RightTurn, UTurn, FinishPoint };
using PieceType = PatchType;
inline constexpr int kPatchTypeCount = 7;
// "StartingPoint", "Straight", ...
std::string_view PatchTypeName(PatchType type);

// The prop style of a piece's obstacles.
enum class PropType : int32_t { Cones, Barrels, Barrier1, Barrier2, Boxes, Rods };
inline constexpr int kPropTypeCount = 6;
// "Cones", "Barrels", ...
std::string_view PropTypeName(PropType type);
bool ParsePropType(std::string_view text, PropType& out);

// Hurdles are kept clear of this box around a start piece's spawn point (it
// holds the longest garage vehicle with room to spare), so no level fails
// before it has begun.
inline constexpr float kSpawnClearAlong = 7.0f;   // metres ahead and behind
inline constexpr float kSpawnClearAcross = 2.0f;  // metres either side

// Where a piece can have a hurdle: a row of its style's props across the
// road, `at` metres along the piece, centred `offset` metres right of the
// centre line and `width` metres wide. The track generator stands one of a
// piece's options up; the rest of the road stays open.
struct HurdleOption {
  float at = 0.0f;
  float offset = 0.0f;
  float width = 1.0f;
};

// One road piece. `curve` is the heading change over the piece in degrees,
// positive turning right (the engine's yaw sense), 0 for a straight; the
// centre line of a turn is a circular arc of `length` metres. The piece ends
// where its centre line does: that is where the next one attaches.
struct PieceData {
  std::string name;
  PieceType type = PieceType::Straight;
  float length = 10.0f;
  float curve = 0.0f;
  float width = 10.0f;
  PropType propType = PropType::Cones;
  float spawnAt = 8.0f;  // start pieces: where the vehicle is put, metres along
  std::vector<HurdleOption> hurdleOptions{};
};

struct PatchLibrary {
  std::vector<PieceData> pieces;
  const PieceData* Find(std::string_view name) const;
};

// One prop of each style: "cone", "barrel", "barrier1", "barrier2", "box", "rod".
enum class HurdleKind { Cone, Barrel, Barrier1, Barrier2, Box, Rod };
std::string_view HurdleKindName(HurdleKind kind);
bool ParseHurdleKind(std::string_view text, HurdleKind& out);
// The prop a style's hurdles are made of.
HurdleKind HurdleKindOf(PropType style);
// How far apart a row of these props stands, centre to centre, in metres.
float HurdlePitch(HurdleKind kind);

struct HurdleData {
  HurdleKind kind = HurdleKind::Cone;
  float at = 0.0f;
  float offset = 0.0f;
  // A hurdle without a renderer still fails the level on contact, at once
  // (the painted kerb stones of the game are such hurdles).
  bool visible = true;
};

// A wall block beside or across the road, on top of the walls every piece
// carries along its edges.
struct BarrierData {
  float at = 0.0f;
  float offset = 0.0f;
  float length = 2.0f;  // along the road
  float width = 1.0f;   // across it
};

// A bus stop: a marked bay beside the lane, `at` metres along the route (the
// bay's middle), against the road's left or right edge, with a shelter
// beyond the wall. The bus serves it by standing still with its doors in
// the bay; driving past it unserved fails the level.
enum class StopSide { Left, Right };
struct StopData {
  float at = 0.0f;
  StopSide side = StopSide::Right;
};

// How a level ends: crossing the finish line, or standing still wholly inside
// the parking bay at the end of the road.
enum class FinishKind { Line, Bay };

// One viewpoint of the intro's camera path, in world space.
struct IntroWaypoint {
  Vector3 position;
  Vector3 eulerAngles;
};

// How a level looks, one look a block of ten levels: each changes the light
// and the ground, and the wet one the road's grip too.
enum class LevelLook { Day, Port, Evening, Wet };
inline constexpr int kLevelLookCount = 4;
// "day", "port", "evening", "wet": the names level files use.
std::string_view LevelLookName(LevelLook look);
bool ParseLevelLook(std::string_view text, LevelLook& out);

struct LevelData {
  std::string file;  // where it was read from, for messages
  GameMode mode = GameMode::Classic;
  int number = 1;    // 1-based within the mode
  int duration = 60;  // seconds; the game keeps it on the level's model
  bool intro = false;
  std::vector<IntroWaypoint> introWaypoints;
  std::vector<PieceData> route;  // resolved from the piece names of the file
  float spawnAt = 6.0f;          // metres along the route
  std::vector<HurdleData> hurdles;
  std::vector<BarrierData> barriers;
  std::vector<StopData> stops;  // in order along the route
  FinishKind finish = FinishKind::Line;
  LevelLook look = LevelLook::Day;

  // Reverse levels are driven backwards: the vehicle is put on the spawn point
  // turned round and goes to the finish in reverse gear.
  bool drivenBackwards() const { return mode == GameMode::Reverse; }
};

}  // namespace busway
