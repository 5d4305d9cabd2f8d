// A projection that starts from a guessed piece answers exactly as the search
// of every piece does, whatever the guess, and so does one hinted at the
// answer's piece or a neighbour of it: on a road that bends back beside
// itself, at the joints between pieces, and off the road's ends. A distance
// along the route finds its piece at every joint.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "game/content/route.h"

namespace busway {
namespace {

// Out 40 m, a U-turn of two right-hand quarter circles of 10 m radius, and
// 40 m back 20 m beside the way out: the nearest piece of a point between the
// two straights is either the first or the last.
Route Hairpin() {
  const float quarter = 10.0f * Mathf::PI * 0.5f;
  return Route({{"Out", PieceType::Straight, 40.0f, 0.0f, 10.0f},
                {"Turn1", PieceType::RightTurn, quarter, 90.0f, 10.0f},
                {"Turn2", PieceType::RightTurn, quarter, 90.0f, 10.0f},
                {"Back", PieceType::Straight, 40.0f, 0.0f, 10.0f}});
}

void ExpectSameAnswers(const Route& route, const Vector3& world) {
  int fullPiece = -7;
  RoutePoint full = route.Project(world, -1, &fullPiece);
  for (int guess = -1; guess <= route.pieceCount(); ++guess) {
    int piece = -7;
    RoutePoint p = route.ProjectFrom(world, guess, &piece);
    EXPECT_EQ(piece, fullPiece) << "guess " << guess << " at " << world.x << ", " << world.z;
    EXPECT_EQ(p.at, full.at) << "guess " << guess << " at " << world.x << ", " << world.z;
    EXPECT_EQ(p.offset, full.offset) << "guess " << guess << " at " << world.x << ", " << world.z;
  }
  // A hint next to the answer's piece, or on it, searches that piece and its
  // neighbours and finds the same answer.
  for (int hint = fullPiece - 1; hint <= fullPiece + 1; ++hint) {
    if (hint < 0 || hint >= route.pieceCount()) continue;
    int piece = -7;
    RoutePoint p = route.Project(world, hint, &piece);
    EXPECT_EQ(piece, fullPiece) << "hint " << hint << " at " << world.x << ", " << world.z;
    EXPECT_EQ(p.at, full.at) << "hint " << hint << " at " << world.x << ", " << world.z;
    EXPECT_EQ(p.offset, full.offset) << "hint " << hint << " at " << world.x << ", " << world.z;
  }
}

TEST(RouteTest, ProjectingFromAGuessAnswersAsTheFullSearch) {
  Route route = Hairpin();
  ASSERT_EQ(route.pieceCount(), 4);
  // A grid over the hairpin and past both ends of the road.
  for (float x = -8.0f; x <= 30.0f; x += 1.7f) {
    for (float z = -12.0f; z <= 62.0f; z += 1.9f) ExpectSameAnswers(route, {x, 0.0f, z});
  }
  // The joints, on and off the centre line: two pieces equally near, where the
  // lower-numbered one answers.
  for (int i = 1; i < route.pieceCount(); ++i) {
    RoutePose joint = route.PoseAt(route.PieceStart(i));
    for (float offset : {-6.0f, 0.0f, 3.0f}) ExpectSameAnswers(route, joint.position + joint.right() * offset);
  }
  // Midway between the two straights every piece is far; the guess must not
  // stick to a wrong one.
  ExpectSameAnswers(route, {10.0f, 0.0f, 20.0f});
}

// The piece holding a distance along the route: the last one starting at or
// before it, the first before the start, the last past the end.
TEST(RouteTest, APointAlongTheRouteLiesOnTheLastPieceStartedBeforeIt) {
  std::vector<PieceData> pieces;
  for (float length : {10.0f, 5.0f, 20.0f, 7.0f, 3.0f, 12.0f, 8.0f}) pieces.push_back({"S", PieceType::Straight, length, 0.0f, 10.0f});
  Route route(pieces);
  for (int i = 0; i < route.pieceCount(); ++i) {
    const float start = route.PieceStart(i);
    EXPECT_EQ(route.PieceAt(start), i) << "the start of piece " << i;
    EXPECT_EQ(route.PieceAt(start + 0.5f), i) << "inside piece " << i;
    if (i > 0) {
      EXPECT_EQ(route.PieceAt(std::nextafter(start, 0.0f)), i - 1) << "just before piece " << i;
    }
  }
  EXPECT_EQ(route.PieceAt(-3.0f), 0);
  EXPECT_EQ(route.PieceAt(route.length()), 6);
  EXPECT_EQ(route.PieceAt(route.length() + 50.0f), 6);
  EXPECT_EQ(route.PieceAt(std::nanf("")), 0);
  EXPECT_EQ(Route().PieceAt(4.0f), -1);
}

// Two hundred pieces of straights and turns of a few sizes, chosen by a fixed
// sequence, so the road winds back across and beside itself: the grid of
// pieces must hand a guessed projection every piece that could be nearer.
Route Winding() {
  std::vector<PieceData> pieces;
  uint32_t state = 12345u;
  for (int i = 0; i < 200; ++i) {
    state = state * 1664525u + 1013904223u;
    const int kind = static_cast<int>(state >> 28) % 5;
    const float curve = kind == 0 ? 90.0f : kind == 1 ? -90.0f : kind == 2 ? 45.0f : kind == 3 ? -30.0f : 0.0f;
    const float length = curve == 0.0f ? 12.0f + static_cast<float>((state >> 20) % 30) : 18.0f;
    pieces.push_back({"Piece", curve > 0 ? PieceType::RightTurn : curve < 0 ? PieceType::LeftTurn : PieceType::Straight,
                      length, curve, 10.0f});
  }
  return Route(pieces);
}

void ExpectAsFullSearch(const Route& route, const Vector3& world, int guess) {
  int fullPiece = -7, piece = -7;
  RoutePoint full = route.Project(world, -1, &fullPiece);
  RoutePoint p = route.ProjectFrom(world, guess, &piece);
  ASSERT_EQ(piece, fullPiece) << "guess " << guess << " at " << world.x << ", " << world.z;
  ASSERT_EQ(p.at, full.at) << "guess " << guess << " at " << world.x << ", " << world.z;
  ASSERT_EQ(p.offset, full.offset) << "guess " << guess << " at " << world.x << ", " << world.z;
}

TEST(RouteTest, AGuessedProjectionOnAWindingRouteAnswersAsTheFullSearch) {
  Route route = Winding();
  // Walked along the whole route and back, on the road and beside it, each
  // guess the last answer's piece, as the autopilot files a barrier's circles.
  int piece = 0;
  auto walk = [&](float at, float offset) {
    const Vector3 world = route.ToWorld(at, offset);
    ExpectAsFullSearch(route, world, piece);
    route.ProjectFrom(world, piece, &piece);
  };
  for (float offset : {0.0f, -4.5f, 6.0f, 17.0f}) {
    for (float at = -5.0f; at <= route.length() + 5.0f; at += 0.7f) walk(at, offset);
    for (float at = route.length() + 5.0f; at >= -5.0f; at -= 1.3f) walk(at, offset);
  }
  // Guesses far from the answer, and points far off the road.
  for (int guess : {0, 57, 199}) {
    for (float at = 0.0f; at <= route.length(); at += 9.1f) ExpectAsFullSearch(route, route.ToWorld(at, 2.0f), guess);
  }
  for (const Vector3& far : {Vector3{1e5f, 0.0f, -3e4f}, Vector3{-2e7f, 0.0f, 2e7f}, Vector3{0.0f, 0.0f, -300.0f}}) {
    ExpectAsFullSearch(route, far, 100);
  }
}

// Against a reference that shares nothing with the search (the centre line
// sampled every 5 cm): no point finds its nearest centre-line point farther
// than the nearest sample, so no piece that held it was passed over.
TEST(RouteTest, TheNearestPointIsNoFartherThanTheNearestSampleOfTheLine) {
  for (const Route& route : {Hairpin(), Winding()}) {
    std::vector<Vector3> line;
    for (float at = 0.0f; at <= route.length(); at += 0.05f) line.push_back(route.PoseAt(at).position);
    const float every = route.pieceCount() > 10 ? 31.7f : 2.3f;
    for (float at = 0.0f; at <= route.length(); at += every) {
      for (float offset : {0.0f, -4.0f, 7.5f, 16.0f}) {
        const Vector3 world = route.ToWorld(at, offset) + Vector3{0.0f, 2.0f, 0.0f};
        const Vector3 flat{world.x, 0.0f, world.z};
        float nearest = Mathf::Infinity;
        for (const Vector3& q : line) nearest = std::min(nearest, (flat - q).sqrMagnitude());
        const RoutePoint p = route.Project(world);
        const float found = Vector3::Distance(flat, route.PoseAt(p.at).position);
        ASSERT_LE(found, std::sqrt(nearest) + 1e-3f) << "at " << at << " offset " << offset;
      }
    }
  }
}

TEST(RouteTest, APieceFoundFromAHintIsThePieceHalvingFinds) {
  Route route = Winding();
  // Stepped along the whole route and back, each hint the last answer, as
  // the line search walks; then every hint for distances off the route's
  // ends, at joints and for a NaN.
  int piece = -1;
  for (float at = -3.0f; at <= route.length() + 3.0f; at += 1.0f) {
    piece = route.PieceAt(at, piece);
    ASSERT_EQ(piece, route.PieceAt(at)) << "at " << at;
  }
  for (float at = route.length() + 3.0f; at >= -3.0f; at -= 2.5f) {
    piece = route.PieceAt(at, piece);
    ASSERT_EQ(piece, route.PieceAt(at)) << "back at " << at;
  }
  for (float at : {-10.0f, 0.0f, route.PieceStart(77), std::nextafter(route.PieceStart(77), 0.0f), route.length(),
                   route.length() + 40.0f, std::nanf("")}) {
    for (int hint = -1; hint <= route.pieceCount(); ++hint) ASSERT_EQ(route.PieceAt(at, hint), route.PieceAt(at)) << "at " << at << " from " << hint;
  }
}

TEST(RouteTest, AnEmptyRouteProjectsToItsStart) {
  Route route;
  RoutePoint p = route.ProjectFrom({3.0f, 0.0f, 4.0f}, 0);
  EXPECT_EQ(p.at, 0.0f);
  EXPECT_EQ(p.offset, 0.0f);
}

}  // namespace
}  // namespace busway
