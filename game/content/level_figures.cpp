/*
 * Reduces a level to its figures by flattening hurdles and barriers into spans across the road,
 * sorting them along the route and sweeping them into gates. Each gate's widest opening is
 * measured against the walls, and the smallest of these becomes the level's narrowest gap.
 */
#include "game/content/level_figures.h"

#include <algorithm>
#include <vector>

#include "game/content/route.h"

namespace busway {
namespace {

struct Span {
  float at, lo, hi;  // across the road, metres right of the centre line
};

// The widest way between the spans of one gate and the walls.
float WidestWay(std::vector<Span>::const_iterator first, std::vector<Span>::const_iterator last, float half) {
  std::vector<std::pair<float, float>> blocked;
  for (auto s = first; s != last; ++s) blocked.emplace_back(s->lo, s->hi);
  std::sort(blocked.begin(), blocked.end());
  // Starting at zero discards the negative gaps that overlapping spans give. With half 5 and spans
  // -1..1 and 0.5..2, the ways are 4, -0.5 and 3, so 4 wins.
  float widest = 0.0f, edge = -half;
  for (auto [lo, hi] : blocked) {
    widest = std::max(widest, std::min(lo, half) - edge);
    // A wide span may reach past later ones, so the edge must never move back left.
    edge = std::max(edge, hi);
  }
  return std::max(widest, half - edge);
}

}  // namespace

float HurdleHalfWidth(HurdleKind kind) {
  switch (kind) {
    case HurdleKind::Cone: return 0.3f;
    case HurdleKind::Barrel: return 0.45f;
    case HurdleKind::Barrier1: return 0.9f;
    case HurdleKind::Barrier2: return 0.8f;
    case HurdleKind::Box: return 0.5f;
    case HurdleKind::Rod: return 0.1f;
  }
  return 0.5f;
}

LevelFigures MeasureLevelFigures(const LevelData& level) {
  LevelFigures f;
  Route route(level.route);
  f.length = route.length();
  f.narrowestGap = 1e9f;
  for (const PieceData& p : level.route) {
    f.turns += p.curve != 0.0f;
    f.narrowestGap = std::min(f.narrowestGap, p.width);
  }
  f.hurdles = static_cast<int>(level.hurdles.size());
  std::vector<Span> spans;
  for (const HurdleData& h : level.hurdles) {
    float half = HurdleHalfWidth(h.kind);
    spans.push_back({h.at, h.offset - half, h.offset + half});
  }
  for (const BarrierData& b : level.barriers) spans.push_back({b.at, b.offset - b.width * 0.5f, b.offset + b.width * 0.5f});
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.at < b.at; });
  float narrowest = 1e9f;
  // Depth counts from the gate's first span, not the previous one: 10.0, 10.4 and 10.8 make two
  // gates.
  for (auto first = spans.begin(); first != spans.end();) {
    auto last = first;
    while (last != spans.end() && last->at - first->at <= kGateDepth) ++last;
    ++f.gates;
    narrowest = std::min(narrowest, WidestWay(first, last, route.HalfWidthAt(first->at)));
    first = last;
  }
  if (f.gates > 0) f.narrowestGap = narrowest;
  return f;
}

}  // namespace busway
