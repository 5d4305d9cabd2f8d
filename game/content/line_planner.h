#pragma once
// LinePlanner: the autopilot's search for a line through a level, one
// stretch at a time. The line is the rear axle's offset from the centre line,
// one value a metre, on a lateral grid of kCell metres, with the heading to
// the road as a slope of whole cells a metre. A stretch is searched from a
// fixed state (offset and slope) over a bounded distance for the smoothest
// line the body fits along: the road less the body and clearance, less the
// hurdles and barriers, within the bands goals hold it to. Only the first
// part of a stretch is kept; the next stretch starts from where it ends, so
// what the line does next never depends on how the vehicle drove it.

#include <array>
#include <cstdint>
#include <vector>

#include "game/content/route.h"

namespace busway {

class LinePlanner {
 public:
  static constexpr float kCell = 0.05f;  // lateral grid, metres
  static constexpr int kMaxSlope = 8;    // cells a metre: a heading of atan(0.4) to the road at most
  static constexpr int kSlopes = 2 * kMaxSlope + 1;
  static constexpr float kBandApproach = 30.0f;

  // A hurdle (or a circle of a barrier's row) in route coordinates; an edge
  // one stands beyond the road's edge (a wall), reaching onto it.
  struct Obstacle {
    float at, offset, radius;
    bool edge = false;
  };
  // Where a goal holds the line: rear-axle offsets lo..hi and slopes within
  // maxSlope of straight, for rear-axle positions from..to along the route.
  // From kBandApproach metres before it the walls (the road's edges and the
  // edge obstacles) are kept at no clearance, hurdles still at the full one,
  // so the line can pull in to the kerb.
  struct Band {
    float from, to, lo, hi;
    int maxSlope;
  };
  // The body about its rear axle along the way it travels: from x0 (behind,
  // negative) to x1 (ahead), halfWidth either side, and the clearance kept.
  struct Body {
    float x0 = 0, x1 = 0, halfWidth = 0, clearance = 0;
  };
  struct State {
    int cell = 0;   // offset cell, 0 at the road's left limit
    int slope = kMaxSlope;  // kMaxSlope is straight along the road
  };
  struct Stretch {
    bool ok = false;
    float from = 0;               // where its first offset lies along the route
    std::vector<float> offsets;   // one a metre, the whole searched stretch
    int kept = 0;                 // offsets the line keeps (the rest was a look ahead)
    State end;                    // the state at the last kept offset
  };

  // `obstacles` sorted by `at`, `bands` by `from`.
  LinePlanner(const Route& route, std::vector<Obstacle> obstacles, std::vector<Band> bands, Body body);

  // The grid cell of an offset, and back.
  int CellOf(float offset) const;
  float OffsetOf(int cell) const { return static_cast<float>(cell - mid_) * kCell; }

  // Searches `steps` metres on from `from`, starting in `start`, and keeps
  // the first `keep` of them (all when `steps` <= `keep`). What the body
  // fits at each metre of the look ahead past `keep` is kept for the next
  // search, which takes it up where its metres fall on the same distances
  // (the next stretch starts where this one's kept part ends).
  Stretch Plan(float from, State start, int steps, int keep);

  // A fingerprint of everything a plan depends on, for caching plans.
  uint64_t Fingerprint() const;

 private:
  // Where the body fits at one metre along the route, whatever the line
  // did before it: for each heading, the open cells (the road less the
  // body, within a goal's band), the cells the bands running in from either
  // end of them cut off, and for the headings where a band stands clear of
  // both ends (`marked`), 1 for each free cell in `fits` (a row of `cells_`
  // a heading).
  struct StepCuts {
    float at = 0;
    std::array<int, kSlopes> openLo{}, openHi{}, leftTo{}, rightFrom{};
    std::array<bool, kSlopes> marked{};
    std::vector<int32_t> fits;
  };

  // The road's bend (radians a metre) at `at`, near obstacle o.
  float ObstacleCurvature(size_t o, float at) const;

  const Route& route_;
  std::vector<Obstacle> obstacles_;
  std::vector<Band> bands_;
  Body body_;
  int cells_ = 1, mid_ = 0;
  std::vector<float> pieceKappa_;   // each piece's bend, radians a metre
  // The piece under each obstacle: where it runs along the route, and its bend.
  struct Under {
    int piece = -1;
    float from = 0, to = 0, kappa = 0;
  };
  std::vector<Under> obstacleUnder_;
  // The obstacles and the pieces under them a field at a time, for the
  // search to lay out the near ones several at a time.
  struct Columns {
    std::vector<float> at, offset, radius, from, to, kappa;
    std::vector<int32_t> edge;  // all ones for an edge obstacle
  };
  Columns columns_;
  float reachMost_ = 0;  // the largest obstacle's radius
  std::vector<StepCuts> ahead_;  // the last search's look ahead, a metre each
  std::vector<float> offCost_;  // a metre's cost of each offset cell: straying from the centre
};

}  // namespace busway
