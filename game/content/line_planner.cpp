#include "game/content/line_planner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "game/content/cell_row.h"

// Chosen by the processor as the program starts: eight lanes wide with AVX2.
// WebAssembly has one instruction set (and no loader to choose with), and
// clang 14 leaves a cloned member function unresolved at link time (the fuzz
// build), so the clones are GCC's alone.
#if defined(__x86_64__) && !defined(__clang__)
#define BUSWAY_PER_PROCESSOR __attribute__((target_clones("avx2", "default")))
#else
#define BUSWAY_PER_PROCESSOR
#endif

namespace busway {
namespace {

constexpr float kCell = LinePlanner::kCell;
constexpr float kInf = 1e30f;

// Cells lo..hi of a row; empty when lo > hi.
struct Span {
  int lo = 0, hi = -1;
  bool empty() const { return lo > hi; }
  Span Join(Span other) const {
    if (empty()) return other;
    if (other.empty()) return *this;
    return {std::min(lo, other.lo), std::max(hi, other.hi)};
  }
  Span Cut(int from, int to) const { return {std::max(lo, from), std::min(hi, to)}; }
};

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

// The road's bend (radians a metre) and half width at `at`, from one look
// for its piece, walked from `piece` (the last look's, moved on to this one's):
// a stretch's steps follow the route a metre at a time.
struct Road {
  float kappa = 0.0f, halfWidth = 0.0f;
};
Road RoadAt(const Route& route, float at, int& piece) {
  int i = piece = route.PieceAt(at, piece);
  if (i < 0) return {};
  const PieceData& p = route.Piece(i);
  return {p.curve * Mathf::Deg2Rad / p.length, p.width * 0.5f};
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

// The obstacles within reach of the body at one step, a lane each, padded
// with lanes that block nothing to a whole number of vectors: the bands of
// one heading are then worked out several obstacles at a time.
struct NearLanes {
  static constexpr int kWidth = 8;
  std::vector<float> offset, x, bend, kept, radius;
  int count = 0, padded = 0;
  // Room for `most` obstacles at a step.
  explicit NearLanes(size_t most) {
    for (auto* v : {&offset, &x, &bend, &kept, &radius}) v->resize(most + kWidth);
  }
  void Clear() { count = 0; }
  void Add(float offsetAt, float xAt, float bendAt, float keptAt, float radiusAt) {
    Set(count++, offsetAt, xAt, bendAt, keptAt, radiusAt);
  }
  // Far beyond the road's left end: a band that runs in from it and ends
  // long before any cell.
  void Pad() {
    padded = (count + kWidth - 1) / kWidth * kWidth;
    for (int j = count; j < padded; ++j) Set(j, -1e6f, 0.0f, 0.0f, 0.0f, 0.0f);
  }

 private:
  void Set(int j, float offsetAt, float xAt, float bendAt, float keptAt, float radiusAt) {
    const size_t i = static_cast<size_t>(j);
    offset[i] = offsetAt;
    x[i] = xAt;
    bend[i] = bendAt;
    kept[i] = keptAt;
    radius[i] = radiusAt;
  }
};

// One heading's band of near obstacle j: cells lo..hi cut to the open ones
// openLo..openHi (empty when lo > hi).
struct BandOf {
  int lo, hi;
};
inline BandOf BandCells(const NearLanes& near, size_t j, float q, float half, int mid, int openLo, int openHi) {
  const float centre = near.offset[j] - (q * near.x[j] - near.bend[j]);
  const float r = half + near.kept[j] + near.radius[j];
  return {std::max(FloorToInt((centre - r) / kCell) + mid, openLo), std::min(CeilToInt((centre + r) / kCell) + mid, openHi)};
}

// A float's bits as an int that orders as the floats do (-0 just below +0),
// and back: integer maximums run in lanes where float ones may not.
inline int32_t OrderKey(float v) {
  int32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits ^ ((bits >> 31) & 0x7fffffff);
}
inline float FromOrderKey(int32_t key) {
  const int32_t bits = key ^ ((key >> 31) & 0x7fffffff);
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// For heading rows kLo..kHi: how far the bands running in from each end of
// the open cells reach (leftTo, rightFrom), and whether some band may stand
// clear of both ends (inside). `half` is each heading's half width of the
// body less the clearance. What BandCells gives, without its cell numbers:
// a band's first cell floor(a) + mid is at or before openLo exactly when
// a < openLo - mid + 1, and its last one ceil(b) + mid at or past openHi when
// b > openHi - mid - 1; and the furthest reach of the bands from an end is
// the cell of the furthest edge, floor and ceil climbing with their values.
BUSWAY_PER_PROCESSOR void CutFromTheEnds(const NearLanes& near, const float* slopeQ, const float* half,
                                         const int* openLo, const int* openHi, int kLo, int kHi, int mid, int cells,
                                         int* leftTo, int* rightFrom, bool* inside) {
  const size_t n = static_cast<size_t>(near.padded);
  const float *offset = near.offset.data(), *x = near.x.data(), *bend = near.bend.data();
  const float *kept = near.kept.data(), *radius = near.radius.data();
  constexpr int32_t kNone = std::numeric_limits<int32_t>::min();
  for (int k = kLo; k <= kHi; ++k) {
    const float q = slopeQ[k], h = half[k];
    const int oLo = openLo[k], oHi = openHi[k];
    const float leftBelow = static_cast<float>(oLo - mid + 1), rightAbove = static_cast<float>(oHi - mid - 1);
    // The furthest right edge of the bands from the left end, and the
    // furthest left edge (as a maximum of its negation) of those from the right.
    int32_t leftEdge = kNone, rightEdge = kNone, clear = 0;
    for (size_t j = 0; j < n; ++j) {
      const float centre = offset[j] - (q * x[j] - bend[j]);
      const float r = h + kept[j] + radius[j];
      const float a = (centre - r) / kCell, b = (centre + r) / kCell;
      // All ones where the band runs in from that end; written as masks,
      // which the compiler runs in lanes where it does not a choice.
      const int32_t fromLeft = -static_cast<int32_t>(a < leftBelow), fromRight = -static_cast<int32_t>(b > rightAbove);
      leftEdge = std::max(leftEdge, (OrderKey(b) & fromLeft) | (kNone & ~fromLeft));
      rightEdge = std::max(rightEdge, (OrderKey(-a) & fromRight) | (kNone & ~fromRight));
      clear |= ~fromLeft & ~fromRight;
    }
    leftTo[k] = leftEdge == kNone ? -1 : std::max(-1, std::min(CeilToInt(FromOrderKey(leftEdge)) + mid, oHi));
    rightFrom[k] = rightEdge == kNone ? cells : std::min(cells, std::max(FloorToInt(-FromOrderKey(rightEdge)) + mid, oLo));
    inside[k] = clear != 0;
  }
}

// One heading's row of a step: each cell lo..hi - 1 takes the cheapest of
// the three states it can come from, where the body fits. The smoothest line:
// bending costs most, then heading off the road's direction, then straying
// from the centre. Ties go to the one whose slope went up, then the unchanged
// one, then the one that went down. The row is run on to a whole number of
// vectors (kRowPad cells at most, which the arrays hold): the cells past hi
// count as unfit, so they stay unreached. Every value is a word wide, so a
// vector holds eight cells (a byte among them would make it 32, too many for
// the registers); the choices are narrowed to bytes after.
constexpr int kRowPad = 8;
BUSWAY_PER_PROCESSOR void StepRow(const float* __restrict fromBelow, const float* __restrict fromSame,
                                  const float* __restrict fromAbove, const float* __restrict offCosts,
                                  const int32_t* __restrict fits, float slopeCost, int lo, int hi, float* __restrict to,
                                  int32_t* __restrict choice, int8_t* __restrict change) {
  const int end = lo + (hi - lo + kRowPad - 1) / kRowPad * kRowPad;
  // Straight-line code the compiler can run several cells at a time.
  for (int d2 = lo; d2 < end; ++d2) {
    const float offCost = offCosts[d2];
    // Unreached origins stay at kInf: adding a few units does not move it.
    const float up = fromBelow[d2] + 4.0f + slopeCost + offCost;
    const float flat = fromSame[d2] + slopeCost + offCost;
    const float down = fromAbove[d2] + 4.0f + slopeCost + offCost;
    // The first strictly cheapest of up, flat, down wins; written without
    // branches (min of floats is exact, so the costs do not change), the
    // choices as masks of all ones.
    const float afterUp = std::min(up, kInf);
    const float afterFlat = std::min(afterUp, flat);
    const float best = std::min(afterFlat, down);
    const int32_t upWins = -static_cast<int32_t>(up < kInf), flatWins = -static_cast<int32_t>(flat < afterUp);
    const int32_t downWins = -static_cast<int32_t>(down < afterFlat);
    const int32_t fit = -static_cast<int32_t>((fits[d2] != 0) & (d2 < hi));
    to[d2] = fit ? best : kInf;
    choice[d2] = ((upWins & ~flatWins & ~downWins & 1) | downWins) & fit;
  }
  // A vector's worth at a time: the rows are short for 32-byte lanes.
  for (int g = lo; g < end; g += kRowPad) {
    for (int l = 0; l < kRowPad; ++l) change[g + l] = static_cast<int8_t>(choice[g + l]);
  }
}

// Lays out obstacles 0..n - 1 of the columns as lanes: where each lies along
// the body (its distance on from the step `at`, held to the body's ends
// x0..x1), the road's bend under it, the clearance it keeps. One out of
// reach of the body is a lane that blocks nothing. `recheck[j]` is set where
// the road's bend under lane j is not its own piece's (a rounding past the
// piece's end): the caller asks the route for it.
BUSWAY_PER_PROCESSOR void LayOutNear(const float* __restrict obAt, const float* __restrict obOffset,
                                     const float* __restrict obRadius, const int32_t* __restrict obEdge,
                                     const float* __restrict obFrom, const float* __restrict obTo,
                                     const float* __restrict obKappa, int n, float at, float x0, float x1,
                                     float clearance, float kappaHere, float kappaRear, float kappaFront,
                                     int32_t nearing, float* __restrict offset, float* __restrict xs,
                                     float* __restrict bend, float* __restrict kept, float* __restrict radius,
                                     int32_t* __restrict recheck) {
  // Every field is read whatever the lane turns out to be, and the choices
  // are masks or choices between values read: the compiler then runs the
  // loop in lanes.
  for (int j = 0; j < n; ++j) {
    const float ownAt = obAt[j], ownOffset = obOffset[j], ownRadius = obRadius[j], ownKappa = obKappa[j];
    const float pieceFrom = obFrom[j], pieceTo = obTo[j];
    const float keep = (nearing & obEdge[j]) != 0 ? 0.0f : clearance;
    const float reachOf = ownRadius + keep;
    const float along = ownAt - at;
    const int32_t out = -static_cast<int32_t>(along < x0 - reachOf) | -static_cast<int32_t>(along > x1 + reachOf);
    const float behindFront = along < x0 ? x0 : along;
    const float x = behindFront > x1 ? x1 : behindFront;  // along, held to the body's ends
    // At the body's ends and middle the road's bend is the edges' own.
    const float under = at + x;
    const int32_t own = -static_cast<int32_t>(under >= pieceFrom) & -static_cast<int32_t>(under < pieceTo);
    const int32_t atRear = -static_cast<int32_t>(x == x0), atFront = -static_cast<int32_t>(x == x1);
    const float middle = 0.5f * (kappaHere + ownKappa);
    const float ahead = atFront ? kappaFront : middle;
    const float kappa = atRear ? kappaRear : ahead;
    recheck[j] = ~out & ~(atRear | atFront) & ~own;
    offset[j] = out ? -1e6f : ownOffset;
    xs[j] = out ? 0.0f : x;
    bend[j] = out ? 0.0f : kappa * x * x * 0.5f;
    kept[j] = out ? 0.0f : keep;
    radius[j] = out ? 0.0f : ownRadius;
  }
}

}  // namespace

LinePlanner::LinePlanner(const Route& route, std::vector<Obstacle> obstacles, std::vector<Band> bands, Body body)
    : route_(route), obstacles_(std::move(obstacles)), bands_(std::move(bands)), body_(body) {
  float maxHalf = 0.0f;
  for (int i = 0; i < route.pieceCount(); ++i) maxHalf = std::max(maxHalf, route.Piece(i).width * 0.5f);
  cells_ = static_cast<int>(std::ceil(maxHalf / kCell)) * 2 + 1;
  mid_ = cells_ / 2;
  for (int i = 0; i < route.pieceCount(); ++i) {
    const PieceData& p = route.Piece(i);
    pieceKappa_.push_back(p.curve * Mathf::Deg2Rad / p.length);
  }
  // Where the search asks for the road's bend under an obstacle it asks at
  // the obstacle, give or take a rounding: its own piece answers at once.
  for (const Obstacle& o : obstacles_) reachMost_ = std::max(reachMost_, o.radius);
  obstacleUnder_.reserve(obstacles_.size());
  for (const Obstacle& o : obstacles_) {
    Under under;
    under.piece = route.PieceAt(o.at);
    if (under.piece >= 0) {
      // The first piece answers below its start, the last beyond its end.
      const size_t i = static_cast<size_t>(under.piece);
      under.from = under.piece > 0 ? route.PieceStart(under.piece) : -kInf;
      under.to = under.piece + 1 < route.pieceCount() ? route.PieceStart(under.piece + 1) : kInf;
      under.kappa = pieceKappa_[i];
    }
    obstacleUnder_.push_back(under);
    columns_.at.push_back(o.at);
    columns_.offset.push_back(o.offset);
    columns_.radius.push_back(o.radius);
    columns_.edge.push_back(o.edge ? -1 : 0);
    columns_.from.push_back(under.piece >= 0 ? under.from : kInf);  // no piece: always asks the route
    columns_.to.push_back(under.to);
    columns_.kappa.push_back(under.kappa);
  }
  offCost_.resize(static_cast<size_t>(cells_));
  for (int d = 0; d < cells_; ++d) {
    const float off = static_cast<float>(d - mid_) * kCell;
    offCost_[static_cast<size_t>(d)] = 0.01f * off * off;
  }
  offCost_.resize(static_cast<size_t>(cells_) + 2 * kRowPad, 0.0f);  // read, never used, past the last cell
}

int LinePlanner::CellOf(float offset) const {
  return Mathf::Clamp(static_cast<int>(std::lround(offset / kCell)) + mid_, 0, cells_ - 1);
}

inline float LinePlanner::ObstacleCurvature(size_t o, float at) const {
  const Under& under = obstacleUnder_[o];
  if (at >= under.from && at < under.to) return under.kappa;
  int i = route_.PieceAt(at, under.piece);
  return i < 0 ? 0.0f : pieceKappa_[static_cast<size_t>(i)];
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

BUSWAY_PER_PROCESSOR LinePlanner::Stretch LinePlanner::Plan(float from, State start, int steps, int keep) {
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
  const size_t layer = static_cast<size_t>(kSlopes) * cells;
  // Every cell of both layers is kInf but the live ones: a step reads its
  // origins without asking which are live.
  // Each array holds what a row run on to whole vectors reads and writes
  // past its last cell (StepRow).
  const size_t pad = 2 * kRowPad;
  std::vector<float> cost(layer + pad, kInf), next(layer + pad, kInf);
  const std::vector<float> none(static_cast<size_t>(cells) + pad, kInf);  // beyond the steepest slopes
  // way[i * layer + k * cells + d]: the slope change that led to the state,
  // written for the states a step reached.
  std::unique_ptr<int8_t[]> way(new int8_t[static_cast<size_t>(steps + 1) * layer + pad]);
  cost[static_cast<size_t>(start.slope) * cells + start.cell] = 0.0f;
  // Per heading, the cells holding a cost at the last step, and the cells
  // this step can reach from them.
  std::array<Span, kSlopes> live{}, reach{};
  live[static_cast<size_t>(start.slope)] = {start.cell, start.cell};

  // What a heading slope k gives every step: its tangent q and the half width
  // the body takes across the road at that heading, clearance included.
  std::array<float, kSlopes> slopeQ, slopeHalf;
  for (int k = 0; k < kSlopes; ++k) {
    slopeQ[k] = static_cast<float>(k - kMaxSlope) * kCell;
    slopeHalf[k] = body_.halfWidth * std::sqrt(1.0f + slopeQ[k] * slopeQ[k]) + clearance;
  }
  // The body's half width at each heading without the clearance: an
  // obstacle's band adds the clearance it keeps to it (none for a wall a bay
  // stands against).
  std::array<float, kSlopes> slopeBody;
  for (int k = 0; k < kSlopes; ++k) slopeBody[k] = slopeHalf[k] - clearance;
  // A step's cuts worked out here, and those of the steps past `keep`.
  StepCuts fresh;
  fresh.fits.resize(layer + pad);
  std::vector<StepCuts> ahead;
  ahead.reserve(static_cast<size_t>(std::max(steps - keep, 0)));
  const std::vector<int32_t> allFit(static_cast<size_t>(cells) + pad, 1);
  std::vector<int32_t> choice(static_cast<size_t>(cells) + pad);  // a row's slope changes, before narrowing
  // Each heading's cells of the step: the road less the body, less the bands
  // of the obstacles (dozens, overlapping: a barrier is a row of circles).
  std::vector<CellRow> rows(kSlopes, CellRow(cells));
  NearLanes near(obstacles_.size());
  // What a step's rows share whatever the heading: the road at both ends and
  // the middle of the body, and the obstacles within reach.
  const float xs[3] = {x0, 0.0f, x1};
  float edgeKappa[3], edgeHalf[3];
  int pieceOf[3] = {-1, -1, -1};  // the pieces under the body's ends and middle, last step
  // The obstacles a step looks at: those within the furthest any reaches of
  // the body, and a few centimetres more, many roundings of a distance along
  // the longest route.
  const float window = reachMost_ + std::max(clearance, 0.0f) + 0.05f;
  size_t first = std::lower_bound(obstacles_.begin(), obstacles_.end(), from + x0 - window,
                                  [](const Obstacle& o, float at) { return o.at < at; }) -
                 obstacles_.begin();
  size_t beyond = first;  // past the obstacles a step looks at
  std::vector<int32_t> recheck(obstacles_.size() + NearLanes::kWidth);
  size_t band = 0;
  for (int i = 0; i <= steps; ++i) {
    float at = from + static_cast<float>(i);
    while (first < obstacles_.size() && obstacles_[first].at < at + x0 - window) ++first;
    while (band < bands_.size() && bands_[band].to < at) ++band;
    if (i == 0) continue;  // the start is where the line stands
    // The step's cuts: taken up from the last search's look ahead where its
    // step fell on this very distance, else worked out.
    const size_t known = static_cast<size_t>(i - 1);
    const bool again = known < ahead_.size() && std::memcmp(&ahead_[known].at, &at, sizeof at) == 0;
    StepCuts& cuts = again ? ahead_[known] : fresh;
    if (!again) {
      const Band* holding = band < bands_.size() && bands_[band].from <= at ? &bands_[band] : nullptr;
      const bool nearing = band < bands_.size() && bands_[band].from - kBandApproach <= at;
      const Road here = RoadAt(route_, at, pieceOf[1]);
      const float kappaHere = here.kappa;
      for (int e = 0; e < 3; ++e) {
        const Road edge = xs[e] == 0.0f ? here : RoadAt(route_, at + xs[e], pieceOf[e]);
        edgeKappa[e] = 0.5f * (kappaHere + edge.kappa);
        edgeHalf[e] = edge.halfWidth;
      }
      cuts.at = at;
      int kLo = kSlopes, kHi = -1;  // the headings with open cells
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
          float edgeShift = q * x - edgeKappa[e] * x * x * 0.5f;
          float half = edgeHalf[e] - hw;
          lo = std::max(lo, -half - edgeShift);
          hi = std::min(hi, half - edgeShift);
        }
        if (holding) {
          lo = std::max(lo, holding->lo);
          hi = std::min(hi, holding->hi);
          if (std::abs(k - kMaxSlope) > holding->maxSlope) hi = lo - 1.0f;
        }
        // The open cells, within the grid; a row is opened only where a band
        // stands inside it.
        cuts.openLo[k] = std::max(CeilToInt(lo / kCell) + mid, 0);
        cuts.openHi[k] = std::min(FloorToInt(hi / kCell) + mid, cells - 1);
        if (cuts.openLo[k] > cuts.openHi[k]) continue;
        kLo = std::min(kLo, k);
        kHi = std::max(kHi, k);
      }
      // Most bands run in from an end of the open cells (a wall's circles, a
      // gate's outer cones): the union of those is the open range cut from that
      // end, one cut a heading however many circles overlap there. Only a band
      // standing clear of both ends is marked in the row.
      cuts.leftTo.fill(-1);
      cuts.rightFrom.fill(cells);
      cuts.marked.fill(false);
      if (kLo <= kHi) {
        beyond = std::max(beyond, first);
        while (beyond < obstacles_.size() && obstacles_[beyond].at < at + x1 + window) ++beyond;
        const int n = static_cast<int>(beyond - first);
        const Columns& c = columns_;
        LayOutNear(&c.at[first], &c.offset[first], &c.radius[first], &c.edge[first], &c.from[first], &c.to[first],
                   &c.kappa[first], n, at, x0, x1, clearance, kappaHere, edgeKappa[0], edgeKappa[2], nearing ? -1 : 0,
                   near.offset.data(), near.x.data(), near.bend.data(), near.kept.data(), near.radius.data(),
                   recheck.data());
        near.count = n;
        for (int j = 0; j < n; ++j) {
          if (!recheck[static_cast<size_t>(j)]) continue;
          const size_t o = first + static_cast<size_t>(j);
          const float x = near.x[static_cast<size_t>(j)];
          const float kappa = 0.5f * (kappaHere + ObstacleCurvature(o, at + x));
          near.bend[static_cast<size_t>(j)] = kappa * x * x * 0.5f;
        }
        near.Pad();
        CutFromTheEnds(near, slopeQ.data(), slopeBody.data(), cuts.openLo.data(), cuts.openHi.data(), kLo, kHi, mid,
                       cells, cuts.leftTo.data(), cuts.rightFrom.data(), cuts.marked.data());
        for (int k = kLo; k <= kHi; ++k) {
          const int openLo = cuts.openLo[k], openHi = cuts.openHi[k];
          cuts.marked[k] = cuts.marked[k] && openLo <= openHi;
          if (!cuts.marked[k]) continue;
          CellRow& row = rows[k];
          row.Open(openLo, openHi);
          for (int j = 0; j < near.count; ++j) {
            const BandOf b = BandCells(near, static_cast<size_t>(j), slopeQ[k], slopeBody[k], mid, openLo, openHi);
            if (b.lo > openLo && b.hi < openHi && b.lo <= b.hi) row.BlockInside(b.lo, b.hi);
          }
          row.Write(&cuts.fits[static_cast<size_t>(k) * cells]);
        }
      }
    }
    // The look ahead's cuts, for the next stretch.
    if (i > keep) {
      ahead.push_back({cuts.at, cuts.openLo, cuts.openHi, cuts.leftTo, cuts.rightFrom, cuts.marked, {}});
      if (std::find(cuts.marked.begin(), cuts.marked.end(), true) != cuts.marked.end()) ahead.back().fits = cuts.fits;
    }

    // A state of heading k2 comes from the live cells of headings k2 - 1..k2 + 1,
    // moved by its slope, and must stand where the body fits the road less
    // the bands of the obstacles.
    int kLo = kSlopes, kHi = -1;
    for (int k = 0; k < kSlopes; ++k) {
      Span from3 = live[k];
      if (k > 0) from3 = from3.Join(live[k - 1]);
      if (k + 1 < kSlopes) from3 = from3.Join(live[k + 1]);
      const int shift = k - kMaxSlope;
      reach[k] = from3.empty() ? Span{} : Span{from3.lo + shift, from3.hi + shift};
      if (reach[k].empty()) continue;
      // Origins d = d2 - shift on the grid, and the body on the road.
      reach[k] = reach[k].Cut(std::max({0, shift, cuts.openLo[k]}), std::min({cells - 1, cells - 1 + shift, cuts.openHi[k]}));
      reach[k] = reach[k].Cut(cuts.leftTo[k] + 1, cuts.rightFrom[k] - 1);
      if (reach[k].empty()) continue;
      kLo = std::min(kLo, k);
      kHi = std::max(kHi, k);
    }

    int8_t* back = &way[static_cast<size_t>(i) * layer];
    for (int k2 = kLo; k2 <= kHi; ++k2) {
      if (reach[k2].empty()) continue;
      // Cut from both ends, a row no band stands inside fits everywhere.
      const int32_t* fits = cuts.marked[k2] ? &cuts.fits[static_cast<size_t>(k2) * cells] : allFit.data();
      const int shift = k2 - kMaxSlope;
      const float slope = static_cast<float>(shift);
      const float slopeCost = 0.02f * slope * slope;
      const float* below = k2 > 0 ? &cost[static_cast<size_t>(k2 - 1) * cells] : none.data();
      const float* same = &cost[static_cast<size_t>(k2) * cells];
      const float* above = k2 + 1 < kSlopes ? &cost[static_cast<size_t>(k2 + 1) * cells] : none.data();
      float* to = &next[static_cast<size_t>(k2) * cells];
      int8_t* change = &back[static_cast<size_t>(k2) * cells];
      const float* fromBelow = below - shift;
      const float* fromSame = same - shift;
      const float* fromAbove = above - shift;
      StepRow(fromBelow, fromSame, fromAbove, offCost_.data(), fits, slopeCost, reach[k2].lo, reach[k2].hi + 1, to,
              choice.data(), change);
      // The row's live cells: from its first state reached to its last.
      Span& span = reach[k2];
      while (span.lo <= span.hi && to[span.lo] >= kInf) ++span.lo;
      while (span.hi >= span.lo && to[span.hi] >= kInf) --span.hi;
    }
    // This step's reach becomes the live cells; the last step's go back to
    // kInf for the layer's next use.
    for (int k = 0; k < kSlopes; ++k) {
      if (live[k].empty()) continue;
      float* row = &cost[static_cast<size_t>(k) * cells];
      std::fill(row + live[k].lo, row + live[k].hi + 1, kInf);
    }
    live = reach;
    std::swap(cost, next);
  }
  ahead_ = std::move(ahead);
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
