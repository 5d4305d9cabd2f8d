#include "game/content/route.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace busway {
namespace {

// The grid's cells are at least this wide (a few pieces' worth), and no more
// than this many a side however far the route winds.
constexpr float kMinCell = 16.0f;
constexpr float kMaxCellsASide = 128.0f;
// Filed and searched a little wider than the bounds strictly need, so the
// rounding of a far-off point never leaves a contender out.
constexpr float kGridMargin = 0.05f;
// The distance check's own allowance for rounding (TryPiece).
constexpr float kSkipSlack = 0.01f;

Vector3 Forward(float heading) {
  float h = heading * Mathf::Deg2Rad;
  return {std::sin(h), 0.0f, std::cos(h)};
}
Vector3 Right(float heading) {
  float h = heading * Mathf::Deg2Rad;
  return {std::cos(h), 0.0f, -std::sin(h)};
}

}  // namespace

Vector3 RoutePose::forward() const { return Forward(heading); }
Vector3 RoutePose::right() const { return Right(heading); }

Route::Route(const std::vector<PieceData>& pieces) {
  Vector3 origin{};
  float heading = 0.0f;
  for (const PieceData& data : pieces) {
    Placed placed;
    placed.data = data;
    placed.start = length_;
    placed.origin = origin;
    placed.heading = heading;
    placed.forward = Forward(heading);
    placed.right = Right(heading);
    if (std::fabs(data.curve) >= 1e-3f) {
      float sign = data.curve > 0 ? 1.0f : -1.0f;
      float radius = data.length / (std::fabs(data.curve) * Mathf::Deg2Rad);
      placed.signedRadius = sign * radius;
      placed.centre = origin + Right(heading) * placed.signedRadius;
    }
    pieces_.push_back(placed);
    length_ += data.length;
    RoutePose end = PoseAt(length_);
    origin = end.position;
    heading = end.heading;
  }
  for (Placed& p : pieces_) p.middle = PoseAt(p.start + p.data.length * 0.5f).position;
  FileInGrid();
}

Route::CellRange Route::CellsOf(float x, float z, float reach) const {
  // Clamped while still floats: a point far off the grid (or a reach of
  // kilometres) never overflows an int.
  auto cell = [this](float v, int cells) {
    float c = std::floor(v / cellSize_);
    return static_cast<int>(std::min(std::max(c, 0.0f), static_cast<float>(cells - 1)));
  };
  return {cell(x - reach - gridX_, cellsX_), cell(z - reach - gridZ_, cellsZ_), cell(x + reach - gridX_, cellsX_),
          cell(z + reach - gridZ_, cellsZ_)};
}

void Route::FileInGrid() {
  if (pieces_.empty()) return;
  float x0 = Mathf::Infinity, z0 = Mathf::Infinity, x1 = -Mathf::Infinity, z1 = -Mathf::Infinity;
  for (const Placed& p : pieces_) {
    float reach = p.data.length * 0.5f + kGridMargin;
    x0 = std::min(x0, p.middle.x - reach);
    z0 = std::min(z0, p.middle.z - reach);
    x1 = std::max(x1, p.middle.x + reach);
    z1 = std::max(z1, p.middle.z + reach);
  }
  gridX_ = x0;
  gridZ_ = z0;
  cellSize_ = std::max(kMinCell, std::max(x1 - x0, z1 - z0) / kMaxCellsASide);
  cellsX_ = static_cast<int>((x1 - x0) / cellSize_) + 1;
  cellsZ_ = static_cast<int>((z1 - z0) / cellSize_) + 1;
  pieceCells_.clear();
  cellFirst_.assign(static_cast<size_t>(cellsX_) * cellsZ_ + 1, 0);
  for (const Placed& p : pieces_) {
    CellRange r = CellsOf(p.middle.x, p.middle.z, p.data.length * 0.5f + kGridMargin);
    pieceCells_.push_back(r);
    for (int cz = r.z0; cz <= r.z1; ++cz) {
      for (int cx = r.x0; cx <= r.x1; ++cx) ++cellFirst_[static_cast<size_t>(cz) * cellsX_ + cx + 1];
    }
  }
  for (size_t c = 1; c < cellFirst_.size(); ++c) cellFirst_[c] += cellFirst_[c - 1];
  cellPieces_.assign(static_cast<size_t>(cellFirst_.back()), 0);
  std::vector<int> filled(cellFirst_.begin(), cellFirst_.end() - 1);
  for (int i = 0; i < pieceCount(); ++i) {
    const CellRange& r = pieceCells_[static_cast<size_t>(i)];
    for (int cz = r.z0; cz <= r.z1; ++cz) {
      for (int cx = r.x0; cx <= r.x1; ++cx) cellPieces_[static_cast<size_t>(filled[static_cast<size_t>(cz) * cellsX_ + cx]++)] = i;
    }
  }
}

int Route::PieceAt(float at) const {
  int n = pieceCount();
  if (n == 0) return -1;
  // The last piece that starts at or before `at`, else the first: the starts
  // climb along the route, so halving finds it in a few looks on a track of
  // hundreds of pieces (and answers the first for a NaN, as no start holds it).
  int lo = 0, hi = n - 1;
  while (lo < hi) {
    int mid = (lo + hi + 1) / 2;
    if (at >= pieces_[mid].start) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return lo;
}

int Route::PieceAt(float at, int hint) const {
  constexpr int kWalk = 4;  // pieces walked before halving is the cheaper way
  int n = pieceCount();
  if (hint < 0 || hint >= n) return PieceAt(at);
  int i = hint;
  for (int steps = 0; i + 1 < n && at >= pieces_[i + 1].start; ++steps, ++i) {
    if (steps == kWalk) return PieceAt(at);
  }
  for (int steps = 0; i > 0 && !(at >= pieces_[i].start); ++steps, --i) {
    if (steps == kWalk) return PieceAt(at);
  }
  return i;
}

float Route::HalfWidthAt(float at) const {
  int i = PieceAt(at);
  return i < 0 ? 0.0f : pieces_[i].data.width * 0.5f;
}

RoutePose Route::PoseAt(float at) const {
  Vector3 right;
  return PoseOn(PieceAt(at), at, right);
}

RoutePose Route::PoseAt(float at, int hint) const {
  Vector3 right;
  return PoseOn(PieceAt(at, hint), at, right);
}

RoutePose Route::PoseOn(int i, float at, Vector3& right) const {
  if (i < 0) {
    right = Right(0.0f);
    return {};
  }
  const Placed& p = pieces_[i];
  float t = Mathf::Clamp(at - p.start, 0.0f, p.data.length);
  if (std::fabs(p.data.curve) < 1e-3f) {
    right = p.right;
    return {p.origin + p.forward * t, p.heading};
  }
  float heading = p.heading + p.data.curve * (t / p.data.length);
  right = Right(heading);
  return {p.centre - right * p.signedRadius, heading};
}

Vector3 Route::ToWorld(float at, float offset) const { return ToWorld(at, offset, -1); }

Vector3 Route::ToWorld(float at, float offset, int hint) const {
  Vector3 right;
  RoutePose pose = PoseOn(PieceAt(at, hint), at, right);
  return pose.position + right * offset;
}

RoutePoint Route::ProjectOnPiece(int i, const Vector3& world, float& distance) const {
  const Placed& p = pieces_[i];
  Vector3 flat{world.x, 0.0f, world.z};
  float t = 0.0f;
  if (std::fabs(p.data.curve) < 1e-3f) {
    t = Vector3::Dot(flat - p.origin, p.forward);
  } else {
    float sign = p.data.curve > 0 ? 1.0f : -1.0f;
    Vector3 q = flat - p.centre;
    float heading = std::atan2(sign * q.z, -sign * q.x) * Mathf::Rad2Deg;
    t = Mathf::DeltaAngle(p.heading, heading) / p.data.curve * p.data.length;
  }
  t = Mathf::Clamp(t, 0.0f, p.data.length);
  Vector3 right;
  RoutePose pose = PoseOn(PieceAt(p.start + t, i), p.start + t, right);
  Vector3 d = flat - pose.position;
  distance = d.magnitude();
  return {p.start + t, Vector3::Dot(d, right)};
}

void Route::TryPiece(int i, const Vector3& world, RoutePoint& best, float& bestDistance, int& bestPiece) const {
  // Nowhere on this piece is nearer than its middle less half its length
  // (give or take a centimetre of rounding): it cannot win, skip it.
  const Placed& p = pieces_[i];
  const Vector3 flat{world.x, 0.0f, world.z};
  if (Vector3::Distance(flat, p.middle) - p.data.length * 0.5f > bestDistance + kSkipSlack) return;
  float distance = 0.0f;
  RoutePoint point = ProjectOnPiece(i, world, distance);
  bool tie = distance == bestDistance && distance < Mathf::Infinity && i < bestPiece;
  if (distance < bestDistance || tie) {
    bestDistance = distance;
    best = point;
    bestPiece = i;
  }
}

RoutePoint Route::Project(const Vector3& world, int hint, int* pieceOut) const {
  int n = pieceCount();
  if (n == 0) return {};
  int first = 0, last = n - 1;
  RoutePoint best;
  float bestDistance = Mathf::Infinity;
  int bestPiece = first;
  if (hint >= 0 && hint < n) {
    first = hint > 0 ? hint - 1 : 0;
    last = hint + 1 < n ? hint + 1 : n - 1;
    bestPiece = first;
    // The hinted piece first: it holds the answer nearly always, and its
    // distance lets the check skip the neighbours (the answer is the same in
    // any order, ties going to the lower number).
    TryPiece(hint, world, best, bestDistance, bestPiece);
  }
  for (int i = first; i <= last; ++i) {
    if (i != hint) TryPiece(i, world, best, bestDistance, bestPiece);
  }
  if (pieceOut) *pieceOut = bestPiece;
  return best;
}

RoutePoint Route::ProjectFrom(const Vector3& world, int guess, int* pieceOut) const {
  int n = pieceCount();
  if (guess < 0 || guess >= n) return Project(world, -1, pieceOut);
  RoutePoint best;
  float bestDistance = Mathf::Infinity;
  int bestPiece = guess;
  TryPiece(guess, world, best, bestDistance, bestPiece);
  // No piece at a finite distance (a point at infinity): answer as the search
  // in order does.
  if (!(bestDistance < Mathf::Infinity)) return Project(world, -1, pieceOut);
  // A piece nearer than the guess has its bounding circle within the guess's
  // distance of the point, so it is filed in a cell of this square. The
  // answer is the same in any order (ties go to the lower number); a piece
  // filed in several cells is tried in the first of them the square holds.
  const CellRange q = CellsOf(world.x, world.z, bestDistance + kSkipSlack + kGridMargin);
  const int64_t cells = int64_t{q.x1 - q.x0 + 1} * (q.z1 - q.z0 + 1);
  if (cells >= n) {
    for (int i = 0; i < n; ++i) {
      if (i != guess) TryPiece(i, world, best, bestDistance, bestPiece);
    }
  } else {
    for (int cz = q.z0; cz <= q.z1; ++cz) {
      for (int cx = q.x0; cx <= q.x1; ++cx) {
        const size_t c = static_cast<size_t>(cz) * cellsX_ + cx;
        for (int k = cellFirst_[c]; k < cellFirst_[c + 1]; ++k) {
          const int i = cellPieces_[static_cast<size_t>(k)];
          const CellRange& r = pieceCells_[static_cast<size_t>(i)];
          if (i == guess || cx != std::max(r.x0, q.x0) || cz != std::max(r.z0, q.z0)) continue;
          TryPiece(i, world, best, bestDistance, bestPiece);
        }
      }
    }
  }
  if (pieceOut) *pieceOut = bestPiece;
  return best;
}

}  // namespace busway
