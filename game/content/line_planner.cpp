#include "game/content/line_planner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>

#include "game/content/cell_row.h"

namespace busway {
namespace {

constexpr float kCell = LinePlanner::kCell;
constexpr int kMaxSlope = LinePlanner::kMaxSlope;
constexpr int kSlopes = LinePlanner::kSlopes;

// std::floor and std::ceil to int for the grid's cell numbers: the same
// results without the library's general path (held inside int's range).
// Written without branches, so a loop of them runs several at a time.
int FloorToInt(float v) {
  v = std::min(std::max(v, -1e9f), 1e9f);
  int i = static_cast<int>(v);
  return i - (v < static_cast<float>(i));
}
int CeilToInt(float v) {
  v = std::min(std::max(v, -1e9f), 1e9f);
  int i = static_cast<int>(v);
  return i + (v > static_cast<float>(i));
}

float RoadCurvature(const Route& route, float at) {
  int i = route.PieceAt(at);
  if (i < 0) return 0.0f;
  const PieceData& p = route.Piece(i);
  return p.curve * Mathf::Deg2Rad / p.length;
}

// FNV-1a over the bytes of plain values.
struct Hash {
  uint64_t value = 1469598103934665603ull;
  template <class T>
  void Add(const T& v) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    for (unsigned char b : bytes) value = (value ^ b) * 1099511628211ull;
  }
};

}  // namespace

LinePlanner::LinePlanner(const Route& route, std::vector<Obstacle> obstacles, std::vector<Band> bands, Body body)
    : route_(route), obstacles_(std::move(obstacles)), bands_(std::move(bands)), body_(body) {
  float maxHalf = 0.0f;
  for (int i = 0; i < route.pieceCount(); ++i) maxHalf = std::max(maxHalf, route.Piece(i).width * 0.5f);
  cells_ = static_cast<int>(std::ceil(maxHalf / kCell)) * 2 + 1;
  mid_ = cells_ / 2;
}

int LinePlanner::CellOf(float offset) const {
  return Mathf::Clamp(static_cast<int>(std::lround(offset / kCell)) + mid_, 0, cells_ - 1);
}

uint64_t LinePlanner::Fingerprint() const {
  Hash h;
  for (int i = 0; i < route_.pieceCount(); ++i) {
    const PieceData& p = route_.Piece(i);
    h.Add(p.length);
    h.Add(p.curve);
    h.Add(p.width);
  }
  for (const Obstacle& o : obstacles_) {
    h.Add(o.at);
    h.Add(o.offset);
    h.Add(o.radius);
    h.Add(o.edge);
  }
  for (const Band& b : bands_) h.Add(b);
  h.Add(body_);
  return h.value;
}

LinePlanner::Stretch LinePlanner::Plan(float from, State start, int steps, int keep) const {
  Stretch out;
  out.from = from;
  steps = std::max(steps, 1);
  const int cells = cells_, mid = mid_;
  const float x0 = body_.x0, x1 = body_.x1, clearance = body_.clearance;

  // The smoothest line: bending costs most, then heading off the road's
  // direction, then straying from the centre. One cell of slope change a metre.
  // Each state looks back at the three it can come from (the same offset cell
  // before the slope moved it, one slope down, one up); ties go to the one
  // whose slope went up, then the unchanged one, then the one that went down.
  const float kInf = 1e30f;
  const size_t layer = static_cast<size_t>(kSlopes) * cells;
  std::vector<float> cost(layer, kInf), next(layer, kInf);
  const std::vector<float> none(static_cast<size_t>(cells), kInf);  // beyond the steepest slopes
  // from[i * layer + k * cells + d]: the slope change that led to the state.
  std::unique_ptr<int8_t[]> way(new int8_t[static_cast<size_t>(steps + 1) * layer]);
  cost[static_cast<size_t>(start.slope) * cells + start.cell] = 0.0f;

  // What a heading slope k gives every step: its tangent q and the half width
  // the body takes across the road at that heading, clearance included.
  std::array<float, kSlopes> slopeQ, slopeHalf;
  for (int k = 0; k < kSlopes; ++k) {
    slopeQ[k] = static_cast<float>(k - kMaxSlope) * kCell;
    slopeHalf[k] = body_.halfWidth * std::sqrt(1.0f + slopeQ[k] * slopeQ[k]) + clearance;
  }
  // ok[k * cells + d]: the body fits with its rear axle at the step's
  // distance, offset cell d, heading slope k, for d in rows[k]'s open range
  // (the road less the body); outside that range it never fits. Made for one
  // step at a time.
  std::vector<uint8_t> ok(layer);
  // Each heading's cells of the step: the road less the body, less the bands
  // of the obstacles (dozens, overlapping: a barrier is a row of circles).
  std::vector<CellRow> rows(kSlopes, CellRow(cells));
  std::array<int, kSlopes> bandLo, bandHi;
  // What a step's rows share whatever the heading: the road at both ends and
  // the middle of the body, and the obstacles within reach.
  const float xs[3] = {x0, 0.0f, x1};
  float edgeKappa[3], edgeHalf[3];
  struct Near {
    float x, kappa, offset, radius, clearance;
  };
  std::vector<Near> near;
  size_t first = std::lower_bound(obstacles_.begin(), obstacles_.end(), from + x0 - 3.0f,
                                  [](const Obstacle& o, float at) { return o.at < at; }) -
                 obstacles_.begin();
  size_t band = 0;
  for (int i = 0; i <= steps; ++i) {
    float at = from + static_cast<float>(i);
    while (first < obstacles_.size() && obstacles_[first].at < at + x0 - 3.0f) ++first;
    while (band < bands_.size() && bands_[band].to < at) ++band;
    if (i == 0) continue;  // the start is where the line stands
    const Band* holding = band < bands_.size() && bands_[band].from <= at ? &bands_[band] : nullptr;
    const bool nearing = band < bands_.size() && bands_[band].from - kBandApproach <= at;
    const float kappaHere = RoadCurvature(route_, at);
    for (int e = 0; e < 3; ++e) {
      edgeKappa[e] = 0.5f * (kappaHere + RoadCurvature(route_, at + xs[e]));
      edgeHalf[e] = route_.HalfWidthAt(at + xs[e]);
    }
    near.clear();
    for (size_t o = first; o < obstacles_.size() && obstacles_[o].at < at + x1 + 3.0f; ++o) {
      const Obstacle& ob = obstacles_[o];
      const float kept = nearing && ob.edge ? 0.0f : clearance;
      float reach = ob.radius + kept;
      float along = ob.at - at;
      if (along < x0 - reach || along > x1 + reach) continue;
      float x = Mathf::Clamp(along, x0, x1);
      near.push_back({x, 0.5f * (kappaHere + RoadCurvature(route_, at + x)), ob.offset, ob.radius, kept});
    }
    for (int k = 0; k < kSlopes; ++k) {
      // A goal's bay lies against the road's edge by design: in it and pulling
      // in to it, the body keeps the bay's own margin to the walls, not the
      // clearance.
      const float q = slopeQ[k], hw = nearing ? slopeHalf[k] - clearance : slopeHalf[k];
      // The road's edges, checked at both ends and the middle of the body: a
      // straight body in a bend leaves the centre line by x^2 curvature / 2.
      float lo = -1e9f, hi = 1e9f;
      for (int e = 0; e < 3; ++e) {
        float x = xs[e];
        float shift = q * x - edgeKappa[e] * x * x * 0.5f;
        float half = edgeHalf[e] - hw;
        lo = std::max(lo, -half - shift);
        hi = std::min(hi, half - shift);
      }
      if (holding) {
        lo = std::max(lo, holding->lo);
        hi = std::min(hi, holding->hi);
        if (std::abs(k - kMaxSlope) > holding->maxSlope) hi = lo - 1.0f;
      }
      rows[k].Open(CeilToInt(lo / kCell) + mid, FloorToInt(hi / kCell) + mid);
    }
    for (const Near& ob : near) {
      const float bend = ob.kappa * ob.x * ob.x * 0.5f;
      // All headings at once: plain arithmetic the compiler runs several
      // slopes at a time.
      for (int k = 0; k < kSlopes; ++k) {
        float centre = ob.offset - (slopeQ[k] * ob.x - bend);
        float r = slopeHalf[k] - clearance + ob.clearance + ob.radius;
        bandLo[k] = FloorToInt((centre - r) / kCell) + mid;
        bandHi[k] = CeilToInt((centre + r) / kCell) + mid;
      }
      for (int k = 0; k < kSlopes; ++k) rows[k].Block(bandLo[k], bandHi[k]);
    }
    for (int k = 0; k < kSlopes; ++k) rows[k].Write(&ok[static_cast<size_t>(k) * cells]);

    int8_t* back = &way[static_cast<size_t>(i) * layer];
    for (int k2 = 0; k2 < kSlopes; ++k2) {
      const int shift = k2 - kMaxSlope;
      const float slope = static_cast<float>(shift);
      const float slopeCost = 0.02f * slope * slope;
      const float* below = k2 > 0 ? &cost[static_cast<size_t>(k2 - 1) * cells] : none.data();
      const float* same = &cost[static_cast<size_t>(k2) * cells];
      const float* above = k2 + 1 < kSlopes ? &cost[static_cast<size_t>(k2 + 1) * cells] : none.data();
      const uint8_t* fits = &ok[static_cast<size_t>(k2) * cells];
      float* out = &next[static_cast<size_t>(k2) * cells];
      int8_t* change = &back[static_cast<size_t>(k2) * cells];
      // Offsets d2 whose origin d = d2 - shift lies on the grid and where the
      // body fits the road; nothing outside them is reached.
      const int lo = std::max({0, shift, rows[k2].lo()});
      const int hi = std::max(lo, std::min({cells, cells + shift, rows[k2].hi() + 1}));
      for (int d2 = 0; d2 < lo; ++d2) out[d2] = kInf, change[d2] = 0;
      for (int d2 = hi; d2 < cells; ++d2) out[d2] = kInf, change[d2] = 0;
      const float* fromBelow = below - shift;
      const float* fromSame = same - shift;
      const float* fromAbove = above - shift;
      // Straight-line code the compiler can run several cells at a time.
      for (int d2 = lo; d2 < hi; ++d2) {
        const float off = static_cast<float>(d2 - mid) * kCell;
        const float offCost = 0.01f * off * off;
        // Unreached origins stay at kInf: adding a few units does not move it.
        const float up = fromBelow[d2] + 4.0f + slopeCost + offCost;
        const float flat = fromSame[d2] + slopeCost + offCost;
        const float down = fromAbove[d2] + 4.0f + slopeCost + offCost;
        // The first strictly cheapest of up, flat, down wins; written without
        // branches (min of floats is exact, so the costs do not change).
        const float afterUp = std::min(up, kInf);
        const float afterFlat = std::min(afterUp, flat);
        const float best = std::min(afterFlat, down);
        const int upWins = up < kInf, flatWins = flat < afterUp, downWins = down < afterFlat;
        int pick = upWins * (1 - flatWins);
        pick = pick * (1 - downWins) - downWins;
        const int fit = fits[d2];
        out[d2] = fit ? best : kInf;
        change[d2] = static_cast<int8_t>(pick * fit);
      }
    }
    std::swap(cost, next);
  }
  size_t best = 0;
  for (size_t s = 1; s < layer; ++s) {
    if (cost[s] < cost[best]) best = s;
  }
  if (cost[best] >= kInf) return out;
  out.ok = true;
  out.offsets.assign(static_cast<size_t>(steps) + 1, 0.0f);
  const bool last = steps <= keep;
  out.kept = last ? steps + 1 : keep;
  int k = static_cast<int>(best / cells), d = static_cast<int>(best % cells);
  for (int i = steps; i >= 0; --i) {
    out.offsets[i] = OffsetOf(d);
    if (i == keep) out.end = {d, k};
    if (i == 0) break;
    int dk = way[static_cast<size_t>(i) * layer + static_cast<size_t>(k) * cells + d];
    d -= k - kMaxSlope;
    k -= dk;
  }
  return out;
}

}  // namespace busway
