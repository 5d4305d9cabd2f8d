#pragma once
// Where a level's goals lie on its road: the bays of its bus stops and the
// parking bay a "bay" level ends in, as rectangles in route coordinates, and
// the rules a level file's stops and finish must keep to fit their route.
// The loader refuses a level that breaks them; the builder, the stops and
// bays at play and the autopilot all work from these same rectangles.

#include <string>

#include "game/content/level_data.h"
#include "game/content/route.h"

namespace busway {

// A stop's bay: long enough for any door of any vehicle to find, as wide as a
// bus with room to spare, a kerb's width in from the road's edge.
inline constexpr float kStopBayLength = 14.0f;
inline constexpr float kStopBayWidth = 3.5f;
inline constexpr float kStopKerbGap = 0.25f;
// A stop needs a lane beside its bay: narrower pieces cannot hold one.
inline constexpr float kStopMinRoadWidth = 8.0f;
// Hurdles and barriers keep off the bay and this far before and after it on
// its side, so a bus can pull in and out.
inline constexpr float kStopClearAlong = 4.0f;
// The parking bay: it holds the longest garage vehicle (12.2 m) with a little
// room, against the right edge, its far end this far before the end wall.
inline constexpr float kParkingLength = 15.0f;
inline constexpr float kParkingWidth = 3.6f;
inline constexpr float kParkingKerbGap = 0.6f;
inline constexpr float kParkingFromEnd = 3.0f;
// Standing still: slower than this, for the stop's or the bay's time.
inline constexpr float kStillSpeed = 0.5f;  // m/s
inline constexpr float kStopServeSeconds = 2.0f;
inline constexpr float kParkSeconds = 1.0f;
inline constexpr float kParkHeadingDegrees = 10.0f;

// The finish line's trigger: its centre this far before the route's end.
inline constexpr float kFinishFromEnd = 6.0f;
inline constexpr float kFinishDepth = 2.0f;

// A rectangle on the road: [from, to] metres along, [left, right] metres to
// the right of the centre line (left < right).
struct RouteArea {
  float from = 0.0f, to = 0.0f, left = 0.0f, right = 0.0f;
  bool Contains(const RoutePoint& p) const {
    return p.at >= from && p.at <= to && p.offset >= left && p.offset <= right;
  }
  bool Overlaps(const RouteArea& o) const {
    return from < o.to && o.from < to && left < o.right && o.left < right;
  }
  float middleAt() const { return (from + to) * 0.5f; }
  float middleOffset() const { return (left + right) * 0.5f; }
};

RouteArea StopArea(const StopData& stop, const Route& route);
RouteArea ParkingArea(const Route& route);
// Where the level's goal begins along the route: the near edge of the finish
// trigger, or of the parking bay.
float FinishAt(FinishKind finish, const Route& route);

// What breaks the rules: the level file's entry ("stops[1]") and the fault
// ("overlaps hurdles[4]"); both empty when the stops and finish fit.
struct GoalFault {
  std::string entry, what;
  bool ok() const { return what.empty(); }
};
GoalFault CheckGoals(const LevelData& level, const Route& route);

}  // namespace busway
