#pragma once
// Route: the centre line of a level's road pieces, chained end to end from the
// origin facing +z, with the conversions between route coordinates (metres
// along, metres to the right) and the world.

#include <vector>

#include "engine/core/math.h"
#include "game/content/level_data.h"

namespace busway {

struct RoutePose {
  Vector3 position;   // on the centre line, y = 0
  float heading = 0;  // yaw in degrees
  Vector3 forward() const;
  Vector3 right() const;
};

struct RoutePoint {
  float at = 0.0f;      // along the centre line, clamped to the route
  float offset = 0.0f;  // to the right of it
};

class Route {
 public:
  Route() = default;
  explicit Route(const std::vector<PieceData>& pieces);

  float length() const { return length_; }
  int pieceCount() const { return static_cast<int>(pieces_.size()); }
  // Where piece i starts along the route.
  float PieceStart(int i) const { return pieces_[i].start; }
  const PieceData& Piece(int i) const { return pieces_[i].data; }
  int PieceAt(float at) const;
  // The same answer, walked from `hint` (the piece of a nearby distance, as a
  // search stepping along the route has): a few looks, however long the
  // route; a hint far off or negative halves as above.
  int PieceAt(float at, int hint) const;
  float HalfWidthAt(float at) const;

  RoutePose PoseAt(float at) const;
  Vector3 ToWorld(float at, float offset) const;
  // The same answers, the piece found by walking from `hint` (PieceAt).
  RoutePose PoseAt(float at, int hint) const;
  Vector3 ToWorld(float at, float offset, int hint) const;
  // The nearest centre-line point of a world position. `hint` (a previous
  // answer) starts the search at its piece and its neighbours, so following a
  // moving vehicle costs a few pieces a step; a negative hint searches all.
  RoutePoint Project(const Vector3& world, int hint = -1, int* pieceOut = nullptr) const;
  // The answer of a search of all pieces, found sooner when `guess` is the
  // piece that holds it (the last answer for a nearby point): its distance
  // bounds where a nearer piece can lie, and only the pieces filed in the
  // grid cells within that bound are tried, so the cost follows what is near
  // the point, not the length of the route.
  RoutePoint ProjectFrom(const Vector3& world, int guess, int* pieceOut = nullptr) const;

 private:
  struct Placed {
    PieceData data;
    float start = 0.0f;
    Vector3 origin;
    float heading = 0.0f;
    // Every centre-line point of the piece lies within half its length of
    // this point: a search skips pieces that cannot hold the nearest point.
    Vector3 middle;
    // Its direction at the start, and for a bend the centre of its circle and
    // the radius towards it (negative to the left): each pose along it would
    // otherwise work them out again.
    Vector3 forward, right;
    Vector3 centre;
    float signedRadius = 0.0f;
  };
  // The pose at `at` on piece i, and the direction to its right (the pose's
  // right(), worked out with it: a projection and a world point need both).
  RoutePose PoseOn(int i, float at, Vector3& right) const;
  RoutePoint ProjectOnPiece(int i, const Vector3& world, float& distance) const;
  // Takes piece i's point if it is nearer than `best` so far (on a tie, the
  // piece of the lower number wins, as a search in order would have it).
  void TryPiece(int i, const Vector3& world, RoutePoint& best, float& bestDistance, int& bestPiece) const;
  // Every piece filed in the cells of a square grid its bounding circle
  // reaches, cell by cell (cellFirst_[c] .. cellFirst_[c + 1] in cellPieces_).
  struct CellRange {
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
  };
  CellRange CellsOf(float x, float z, float reach) const;
  void FileInGrid();
  std::vector<Placed> pieces_;
  float length_ = 0.0f;
  float gridX_ = 0.0f, gridZ_ = 0.0f, cellSize_ = 1.0f;
  int cellsX_ = 0, cellsZ_ = 0;
  std::vector<CellRange> pieceCells_;
  std::vector<int> cellFirst_, cellPieces_;
};

}  // namespace busway
