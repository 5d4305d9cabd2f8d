// A projection that starts from a guessed piece answers exactly as the search
// of every piece does, whatever the guess, and so does one hinted at the
// answer's piece or a neighbour of it: on a road that bends back beside
// itself, at the joints between pieces, and off the road's ends. A distance
// along the route finds its piece at every joint.

#include <gtest/gtest.h>

#include <cmath>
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
    if (i > 0) EXPECT_EQ(route.PieceAt(std::nextafter(start, 0.0f)), i - 1) << "just before piece " << i;
  }
  EXPECT_EQ(route.PieceAt(-3.0f), 0);
  EXPECT_EQ(route.PieceAt(route.length()), 6);
  EXPECT_EQ(route.PieceAt(route.length() + 50.0f), 6);
  EXPECT_EQ(route.PieceAt(std::nanf("")), 0);
  EXPECT_EQ(Route().PieceAt(4.0f), -1);
}

TEST(RouteTest, AnEmptyRouteProjectsToItsStart) {
  Route route;
  RoutePoint p = route.ProjectFrom({3.0f, 0.0f, 4.0f}, 0);
  EXPECT_EQ(p.at, 0.0f);
  EXPECT_EQ(p.offset, 0.0f);
}

}  // namespace
}  // namespace busway
