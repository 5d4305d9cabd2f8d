#include "game/content/route.h"

#include <cmath>

namespace busway {
namespace {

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

float Route::HalfWidthAt(float at) const {
  int i = PieceAt(at);
  return i < 0 ? 0.0f : pieces_[i].data.width * 0.5f;
}

RoutePose Route::PoseAt(float at) const {
  int i = PieceAt(at);
  if (i < 0) return {};
  const Placed& p = pieces_[i];
  float t = Mathf::Clamp(at - p.start, 0.0f, p.data.length);
  if (std::fabs(p.data.curve) < 1e-3f) return {p.origin + p.forward * t, p.heading};
  float heading = p.heading + p.data.curve * (t / p.data.length);
  return {p.centre - Right(heading) * p.signedRadius, heading};
}

Vector3 Route::ToWorld(float at, float offset) const {
  RoutePose pose = PoseAt(at);
  return pose.position + pose.right() * offset;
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
  RoutePose pose = PoseAt(p.start + t);
  Vector3 d = flat - pose.position;
  distance = d.magnitude();
  return {p.start + t, Vector3::Dot(d, pose.right())};
}

void Route::TryPiece(int i, const Vector3& world, RoutePoint& best, float& bestDistance, int& bestPiece) const {
  // Nowhere on this piece is nearer than its middle less half its length
  // (give or take a centimetre of rounding): it cannot win, skip it.
  const Placed& p = pieces_[i];
  const Vector3 flat{world.x, 0.0f, world.z};
  if (Vector3::Distance(flat, p.middle) - p.data.length * 0.5f > bestDistance + 0.01f) return;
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
  for (int i = 0; i < n; ++i) {
    if (i != guess) TryPiece(i, world, best, bestDistance, bestPiece);
  }
  // No piece at a finite distance (a point at infinity): answer as the search
  // in order does.
  if (!(bestDistance < Mathf::Infinity)) return Project(world, -1, pieceOut);
  if (pieceOut) *pieceOut = bestPiece;
  return best;
}

}  // namespace busway
