// The autopilot's line search visits only the states a line can reach from
// where the stretch starts: a gap that only the steepest moves reach is still
// found, the line it gives moves as the grid allows, and a gap out of reach
// of any move gives no line at all.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/content/line_planner.h"
#include "game/content/route.h"

namespace busway {
namespace {

constexpr float kCell = LinePlanner::kCell;
constexpr int kMaxSlope = LinePlanner::kMaxSlope;

// A 10 m road, 120 m straight on.
Route Straight() { return Route({{"Straight", PieceType::Straight, 120.0f, 0.0f, 10.0f}}); }

// A wall of circles across the road at `at`, leaving a gap lo..hi.
std::vector<LinePlanner::Obstacle> Wall(float at, float lo, float hi) {
  std::vector<LinePlanner::Obstacle> wall;
  for (float offset = -5.0f; offset <= 5.0f; offset += 0.1f) {
    if (offset < lo || offset > hi) wall.push_back({at, offset, 0.1f});
  }
  return wall;
}

// A short body (a car's) about its rear axle: the line at `at` is the body's
// offset within a metre of it.
const LinePlanner::Body kCar{-0.5f, 0.5f, 0.5f, 0.1f};

// The line moves as the grid allows: offsets on the grid, and a slope that
// stays within the steepest and changes by one cell a metre at most.
void ExpectMovesAsTheGridAllows(const LinePlanner::Stretch& stretch) {
  int last = kMaxSlope;  // every stretch here starts straight along the road
  for (size_t i = 1; i < stretch.offsets.size(); ++i) {
    float cells = (stretch.offsets[i] - stretch.offsets[i - 1]) / kCell;
    int slope = static_cast<int>(std::lround(cells)) + kMaxSlope;
    EXPECT_NEAR(cells, std::round(cells), 1e-3f) << "metre " << i;
    EXPECT_GE(slope, 0) << "metre " << i;
    EXPECT_LE(slope, 2 * kMaxSlope) << "metre " << i;
    EXPECT_LE(std::abs(slope - last), 1) << "metre " << i;
    last = slope;
  }
}

TEST(LinePlannerTest, AGapReachedOnlyByTheSteepestMovesIsFound) {
  Route road = Straight();
  // From the road's left limit, straight on, to a gap at the right limit 40 m
  // on: some 8 m across, which only the steep slopes cover in the distance.
  LinePlanner planner(road, Wall(40.0f, 2.8f, 6.0f), {}, kCar);
  const int start = planner.CellOf(-4.0f);
  LinePlanner::Stretch stretch = planner.Plan(0.0f, {start, kMaxSlope}, 60, 60);
  ASSERT_TRUE(stretch.ok);
  ASSERT_EQ(stretch.offsets.size(), 61u);
  EXPECT_FLOAT_EQ(stretch.offsets[0], planner.OffsetOf(start));
  // Clear of the wall's last circle by the body's half width and clearance,
  // and inside the road's edge by the same.
  EXPECT_GE(stretch.offsets[40], 2.8f + 0.1f + 0.5f + 0.1f - 0.01f);
  EXPECT_LE(stretch.offsets[40], 5.0f - 0.5f - 0.1f + 0.01f);
  ExpectMovesAsTheGridAllows(stretch);
}

TEST(LinePlannerTest, AGapNoMoveReachesInTimeGivesNoLine) {
  Route road = Straight();
  // The same gap 12 m on: the steepest turn from straight on covers 3.4 m in
  // that distance, not the 7.5 m there, so no line gets through.
  LinePlanner planner(road, Wall(12.0f, 2.8f, 6.0f), {}, kCar);
  EXPECT_FALSE(planner.Plan(0.0f, {planner.CellOf(-4.0f), kMaxSlope}, 30, 30).ok);
  // Given the room, the line is there.
  LinePlanner later(road, Wall(40.0f, 2.8f, 6.0f), {}, kCar);
  EXPECT_TRUE(later.Plan(0.0f, {later.CellOf(-4.0f), kMaxSlope}, 60, 60).ok);
}

// A slalom of gaps, searched in two stretches as the autopilot does: each
// starts where the last one's kept part ended, and both move as the grid
// allows through every gap.
TEST(LinePlannerTest, AStretchGoesOnFromWhereTheLastOneEnded) {
  Route road = Straight();
  std::vector<LinePlanner::Obstacle> walls;
  const float gaps[][3] = {{20, -4.0f, -2.0f}, {45, 2.0f, 4.0f}, {70, -1.0f, 1.0f}, {95, -4.0f, -2.0f}};
  for (const auto& g : gaps) {
    for (const LinePlanner::Obstacle& o : Wall(g[0], g[1], g[2])) walls.push_back(o);
  }
  LinePlanner planner(road, walls, {}, kCar);
  LinePlanner::Stretch first = planner.Plan(0.0f, {planner.CellOf(0.0f), kMaxSlope}, 80, 60);
  ASSERT_TRUE(first.ok);
  EXPECT_EQ(first.kept, 60);
  // The next stretch starts at the first offset not kept.
  LinePlanner::Stretch second = planner.Plan(first.from + first.kept, first.end, 50, 60);
  ASSERT_TRUE(second.ok);
  EXPECT_FLOAT_EQ(second.offsets[0], first.offsets[60]);
  std::vector<float> line(first.offsets.begin(), first.offsets.begin() + first.kept);
  line.insert(line.end(), second.offsets.begin(), second.offsets.end());
  ExpectMovesAsTheGridAllows({true, 0.0f, line, static_cast<int>(line.size()), {}});
  for (const auto& g : gaps) {
    float offset = line[static_cast<size_t>(g[0])];
    EXPECT_GE(offset, g[1] + 0.69f) << "the gap at " << g[0] << " m";
    EXPECT_LE(offset, g[2] - 0.69f) << "the gap at " << g[0] << " m";
  }
}

// What stands across the road leaves exactly one cell free between the bands
// (the car's half width and clearance beyond each obstacle): the line threads
// that cell, not its neighbour on the centre line's side, whichever side is
// the nearer the centre, and whether the bands run in from the road's ends
// (one wide circle a side) or stand clear of them (a wall's inner circles).
TEST(LinePlannerTest, AOneCellGapIsThreadedExactly) {
  Route road = Straight();
  struct Case {
    float leftEdge, rightEdge;  // where the bands end either side of the gap
    bool wide;                  // one wide circle a side, else walls of small ones
    int freeCell;               // the one cell left, from the centre line
  };
  // Each edge stands a fifth of a cell clear of a cell's border, so no
  // rounding moves it.
  const Case cases[] = {
      {-0.01f, 0.11f, true, 1}, {-0.11f, 0.01f, true, -1}, {-0.01f, 0.11f, false, 1}, {-0.11f, 0.01f, false, -1}};
  for (const Case& c : cases) {
    // A band reaches the car's half width and clearance, 0.6 m, past its circle.
    std::vector<LinePlanner::Obstacle> walls;
    if (c.wide) {
      walls.push_back({40.0f, c.leftEdge - 2.89f, 2.29f});
      walls.push_back({40.0f, c.rightEdge + 2.89f, 2.29f});
    } else {
      for (float offset = c.leftEdge - 0.7f; offset > -5.0f; offset -= 0.1f) walls.push_back({40.0f, offset, 0.1f});
      for (float offset = c.rightEdge + 0.7f; offset < 5.0f; offset += 0.1f) walls.push_back({40.0f, offset, 0.1f});
    }
    std::sort(walls.begin(), walls.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
    LinePlanner planner(road, walls, {}, kCar);
    LinePlanner::Stretch stretch = planner.Plan(0.0f, {planner.CellOf(0.0f), kMaxSlope}, 60, 60);
    ASSERT_TRUE(stretch.ok) << "free cell " << c.freeCell << (c.wide ? ", wide" : ", walls");
    EXPECT_FLOAT_EQ(stretch.offsets[40], c.freeCell * kCell) << (c.wide ? "wide" : "walls");
    ExpectMovesAsTheGridAllows(stretch);
  }
}

// A search takes up the last one's look ahead where its metres fall on the
// same distances: the line it finds is the one a fresh planner finds, for the
// stretch that goes on from the last and for one searched elsewhere after it.
TEST(LinePlannerTest, AStretchAfterAnotherIsTheOneAFreshSearchFinds) {
  Route road = Straight();
  std::vector<LinePlanner::Obstacle> obstacles;
  const float gaps[][3] = {{30, -4.0f, -1.0f}, {55, 1.0f, 4.0f}, {80, -2.0f, 2.0f}};
  for (const auto& g : gaps) {
    for (const LinePlanner::Obstacle& o : Wall(g[0], g[1], g[2])) obstacles.push_back(o);
  }
  obstacles.push_back({80.0f, 0.0f, 0.2f});  // a cone in the last gap, clear of both walls
  std::sort(obstacles.begin(), obstacles.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
  const LinePlanner::State start{LinePlanner(road, obstacles, {}, kCar).CellOf(0.0f), kMaxSlope};
  // The look ahead, 40 m on, holds the last two gaps and the cone.
  const LinePlanner::Stretch first = LinePlanner(road, obstacles, {}, kCar).Plan(0.5f, start, 100, 40);
  ASSERT_TRUE(first.ok);
  // On from the kept end, then from half a metre off the distances searched.
  const float starts[] = {first.from + first.kept, first.from + first.kept + 0.5f};
  for (float from : starts) {
    LinePlanner planner(road, obstacles, {}, kCar);
    ASSERT_TRUE(planner.Plan(0.5f, start, 100, 40).ok);
    LinePlanner::Stretch next = planner.Plan(from, first.end, 60, 60);
    LinePlanner::Stretch expected = LinePlanner(road, obstacles, {}, kCar).Plan(from, first.end, 60, 60);
    ASSERT_TRUE(expected.ok) << "from " << from;
    EXPECT_EQ(next.offsets, expected.offsets) << "from " << from;
  }
}

// An obstacle counts only within its own reach of the body, however far the
// largest obstacle reaches: two walls a metre apart leave gaps a cell apart,
// and the line threads each at its own metre (were a wall to count a metre
// off, both would stand there, and no line would get through).
TEST(LinePlannerTest, AnObstacleCountsOnlyWithinItsOwnReach) {
  Route road = Straight();
  std::vector<LinePlanner::Obstacle> obstacles;
  // The same one-cell gaps as above, the second a cell further right.
  for (float offset = -0.71f; offset > -5.0f; offset -= 0.1f) obstacles.push_back({40.0f, offset, 0.1f});
  for (float offset = 0.81f; offset < 5.0f; offset += 0.1f) obstacles.push_back({40.0f, offset, 0.1f});
  for (float offset = -0.66f; offset > -5.0f; offset -= 0.1f) obstacles.push_back({41.0f, offset, 0.1f});
  for (float offset = 0.86f; offset < 5.0f; offset += 0.1f) obstacles.push_back({41.0f, offset, 0.1f});
  obstacles.push_back({100.0f, 4.0f, 2.0f});  // reaching 2 m: the search looks that far along for all
  std::sort(obstacles.begin(), obstacles.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
  LinePlanner planner(road, obstacles, {}, kCar);
  LinePlanner::Stretch stretch = planner.Plan(0.0f, {planner.CellOf(0.0f), kMaxSlope}, 60, 60);
  ASSERT_TRUE(stretch.ok);
  EXPECT_FLOAT_EQ(stretch.offsets[40], kCell);
  EXPECT_FLOAT_EQ(stretch.offsets[41], 2 * kCell);
  ExpectMovesAsTheGridAllows(stretch);
}

}  // namespace
}  // namespace busway
