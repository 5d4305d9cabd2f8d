/*
 * Turns a level's stops and finish into rectangles in route coordinates and tests them against the
 * road and its props. CheckGoals takes the parking bay first, if the level ends in one, then the
 * stops in the order listed, and returns the first fault it meets. Both kinds go through
 * CheckArea, where an empty string means the area fits. The start of the finish limits how far
 * along a stop may end, and each stop that passes moves the earliest start of the next.
 */
#include "game/content/level_goals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace busway {
namespace {

constexpr float kHurdleReach = 0.5f;  // the widest prop's half footprint

std::string Entry(const char* list, size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

std::string Metres(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f m", v);
  return text;
}

// The narrowest piece the stretch [from, to] of the route runs over.
float NarrowestWidth(const Route& route, float from, float to) {
  float narrowest = 1e9f;
  int first = route.PieceAt(std::max(from, 0.0f)), last = route.PieceAt(std::min(to, route.length()));
  // A negative `last` skips the loop and leaves 1e9, which passes the width check.
  for (int i = std::max(first, 0); i <= last; ++i) narrowest = std::min(narrowest, route.Piece(i).width);
  return narrowest;
}

// The first hurdle or barrier standing in `area`, as its entry name.
std::string Obstruction(const LevelData& level, const RouteArea& area) {
  for (size_t i = 0; i < level.hurdles.size(); ++i) {
    const HurdleData& h = level.hurdles[i];
    RouteArea prop{h.at - kHurdleReach, h.at + kHurdleReach, h.offset - kHurdleReach, h.offset + kHurdleReach};
    // Overlaps compares strictly, so a prop that only touches the area's edge does not count.
    if (area.Overlaps(prop)) return Entry("hurdles", i);
  }
  for (size_t i = 0; i < level.barriers.size(); ++i) {
    const BarrierData& b = level.barriers[i];
    RouteArea block{b.at - b.length * 0.5f, b.at + b.length * 0.5f, b.offset - b.width * 0.5f, b.offset + b.width * 0.5f};
    if (area.Overlaps(block)) return Entry("barriers", i);
  }
  return {};
}

// The faults every bay can have: off the road, too narrow a road, something in it.
std::string CheckArea(const LevelData& level, const Route& route, const RouteArea& area, float earliest,
                      float latest, float minWidth, float clearAlong) {
  if (area.from < earliest) {
    return "starts at " + Metres(area.from) + ", before " + Metres(earliest) + " (clear of the spawn point and the stop before)";
  }
  if (area.to > latest) return "ends at " + Metres(area.to) + ", past the end of the road it may use (" + Metres(latest) + ")";
  float width = NarrowestWidth(route, area.from, area.to);
  if (width < minWidth) return "lies on a piece too narrow for it (" + Metres(width) + " wide, needs " + Metres(minWidth) + ")";
  // Widened along the road only, not across it: a prop beside the bay, on the other half of the
  // road, is no obstruction.
  RouteArea clear = area;
  clear.from -= clearAlong;
  clear.to += clearAlong;
  if (std::string what = Obstruction(level, clear); !what.empty()) return "overlaps " + what;
  return {};
}

}  // namespace

RouteArea StopArea(const StopData& stop, const Route& route) {
  float half = route.HalfWidthAt(stop.at);
  RouteArea area{stop.at - kStopBayLength * 0.5f, stop.at + kStopBayLength * 0.5f, 0, 0};
  // On a road 8 m wide, half is 4, so outer is 3.75 and inner 0.25: the bay stays on its own side
  // of the centre line.
  float outer = half - kStopKerbGap, inner = outer - kStopBayWidth;
  if (stop.side == StopSide::Right) {
    area.left = inner;
    area.right = outer;
  } else {
    // Mirrored with the edges swapped, so left stays below right as RouteArea needs.
    area.left = -outer;
    area.right = -inner;
  }
  return area;
}

RouteArea ParkingArea(const Route& route) {
  // On a 200 m route the bay runs from 182 to 197.
  float to = route.length() - kParkingFromEnd;
  float outer = route.HalfWidthAt(to) - kParkingKerbGap;
  return {to - kParkingLength, to, outer - kParkingWidth, outer};
}

float FinishAt(FinishKind finish, const Route& route) {
  if (finish == FinishKind::Bay) return ParkingArea(route).from;
  // The trigger's near edge, not its centre: 193 on a 200 m route.
  return route.length() - kFinishFromEnd - kFinishDepth * 0.5f;
}

GoalFault CheckGoals(const LevelData& level, const Route& route) {
  float finishAt = FinishAt(level.finish, route);
  if (level.finish == FinishKind::Bay) {
    float earliest = level.spawnAt + kSpawnClearAlong;
    std::string fault = CheckArea(level, route, ParkingArea(route), earliest, route.length(), kParkingWidth + 1.0f, 0.0f);
    if (!fault.empty()) return {"finish", "the parking bay " + fault};
  }
  float earliest = level.spawnAt + kSpawnClearAlong;
  for (size_t i = 0; i < level.stops.size(); ++i) {
    RouteArea area = StopArea(level.stops[i], route);
    // A stop's bay ends before the finish, with room to pull out of it.
    std::string fault = CheckArea(level, route, area, earliest, finishAt - kStopClearAlong, kStopMinRoadWidth, kStopClearAlong);
    if (!fault.empty()) return {Entry("stops", i), fault};
    // A bay centred at 100 ends at 107, so the next may start at 111 at the earliest; stops listed
    // out of order fail here as starting too early.
    earliest = area.to + kStopClearAlong;  // the next stop comes after this one, in order
  }
  return {};
}

}  // namespace busway
