#include "game/content/autopilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/vehicle/vehicle.h"
#include "game/content/bus_stop.h"
#include "game/content/cell_row.h"
#include "game/content/level_route.h"
#include "game/content/parking_bay.h"

namespace busway {
namespace {

constexpr float kCell = 0.05f;     // lateral grid of the plan, metres
constexpr int kMaxSlope = 8;       // cells per metre: a heading of atan(0.4) to the road at most
constexpr int kSlopes = 2 * kMaxSlope + 1;
constexpr float kLateralAccel = 2.0f;  // m/s^2 the drive allows in bends
constexpr float kDecel = 2.5f;     // m/s^2 it plans to brake with
constexpr float kReverseSpeed = 4.5f;

struct Obstacle {
  float at, offset, radius;
};

float YawOf(const Vector3& v) { return std::atan2(v.x, v.z) * Mathf::Rad2Deg; }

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

// Hurdles as circles and barrier blocks as rows of circles, in route
// coordinates. Walls outside the road are left to the width limit.
std::vector<Obstacle> CollectObstacles(const Route& route, const GameObject* self) {
  std::vector<Obstacle> out;
  // Colliders of one barrier, and neighbours in the scene, lie on the same
  // piece or the next: each projection starts from the last one's piece.
  int piece = -1;
  for (Collider* c : FindObjectsOfType<Collider>()) {
    GameObject* o = c->gameObject();
    if (c->isTrigger() || o == self || !(o->CompareTag("Hurdle") || o->CompareTag("Barrier"))) continue;
    Transform* t = o->transform();
    if (auto* sphere = dynamic_cast<SphereCollider*>(c)) {
      Vector3 s = t->lossyScale();
      float r = sphere->radius() * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
      RoutePoint p = route.ProjectFrom(t->TransformPoint(sphere->center()), piece, &piece);
      if (std::fabs(p.offset) - r < route.HalfWidthAt(p.at)) out.push_back({p.at, p.offset, r});
    } else if (auto* box = dynamic_cast<BoxCollider*>(c)) {
      Vector3 s = t->lossyScale();
      float sx = std::fabs(box->size().x * s.x), sz = std::fabs(box->size().z * s.z);
      bool alongZ = sz >= sx;
      float longSide = alongZ ? sz : sx, shortSide = alongZ ? sx : sz;
      float r = shortSide * 0.5f;
      // Circles of the short side's radius, overlapping, cover the box's
      // footprint to within a few centimetres of its corners.
      int n = std::max(1, static_cast<int>(std::ceil(longSide / std::max(r, 0.05f))));
      for (int k = 0; k <= n; ++k) {
        float u = (static_cast<float>(k) / n - 0.5f) * (longSide - shortSide);
        Vector3 local = box->center();
        Vector3 dir = alongZ ? t->forward() : t->right();
        Vector3 world = t->TransformPoint(local) + dir * u;
        RoutePoint p = route.ProjectFrom(world, piece, &piece);
        if (std::fabs(p.offset) - r * 1.42f < route.HalfWidthAt(p.at)) out.push_back({p.at, p.offset, r * 1.42f});
      }
    }
  }
  std::sort(out.begin(), out.end(), [](const Obstacle& a, const Obstacle& b) { return a.at < b.at; });
  return out;
}

}  // namespace

Autopilot::Autopilot(const Autopilot& other)
    : Component(other), level(other.level), cruiseSpeed(other.cruiseSpeed), clearance(other.clearance) {}

float Autopilot::LineOffset(float at) const {
  if (line_.empty()) return 0.0f;
  float u = at - lineStart_;
  if (u <= 0.0f) return line_.front();
  size_t i = static_cast<size_t>(u);
  if (i + 1 >= line_.size()) return line_.back();
  float f = u - static_cast<float>(i);
  return line_[i] + (line_[i + 1] - line_[i]) * f;
}

float Autopilot::SpeedLimit(float at) const {
  if (speedLimit_.empty()) return 0.0f;
  float u = std::max(at - lineStart_, 0.0f);
  size_t i = std::min(static_cast<size_t>(u), speedLimit_.size() - 1);
  return speedLimit_[i];
}

void Autopilot::FindGoals(const LevelRoute& info, float halfLength, float halfWidth, bool backwards) {
  goals_.clear();
  nextGoal_ = 0;
  // The rear axle leads the body backwards; the door is a quarter of the
  // length back from the front.
  const float dir = backwards ? -1.0f : 1.0f;
  constexpr float kInside = 0.3f;  // kept inside a bay's edges
  for (BusStop* stop : info.gameObject()->GetComponentsInChildren<BusStop>()) {
    const RouteArea& a = stop->area;
    float door = rearAxle_ + halfLength * 0.5f;
    float across = stop->side == StopSide::Right ? halfWidth : -halfWidth;
    Goal g;
    g.haltAt = a.middleAt() - dir * door;
    g.settle = 3.0f;
    g.lo = a.left + kInside - across;
    g.hi = a.right - kInside - across;
    g.maxSlope = kMaxSlope;
    g.stop = stop;
    g.isStop = true;
    goals_.push_back(g);
  }
  if (auto* bay = info.gameObject()->GetComponentInChildren<ParkingBay>()) {
    const RouteArea& a = bay->area;
    Goal g;
    g.haltAt = a.middleAt() - dir * rearAxle_;
    g.settle = 1.5f;
    // A body within a cell a metre of the bay's heading strays 0.05 m a metre
    // of its half length either way.
    float sway = halfLength * kCell + 0.1f;
    g.lo = a.left + halfWidth + sway;
    g.hi = a.right - halfWidth - sway;
    g.maxSlope = 1;
    goals_.push_back(g);
  }
  std::sort(goals_.begin(), goals_.end(), [](const Goal& a, const Goal& b) { return a.haltAt < b.haltAt; });
}

float Autopilot::GoalSpeed(float at, bool& hold) {
  hold = false;
  while (nextGoal_ < goals_.size()) {
    const Goal& g = goals_[nextGoal_];
    if (!g.isStop) break;  // the parking bay: the drive ends there
    BusStop* stop = g.stop.get();
    if (stop && !(stop->served() && stop->boarded() >= stop->passengers)) break;
    ++nextGoal_;
  }
  if (nextGoal_ >= goals_.size()) return 1e9f;
  float left = goals_[nextGoal_].haltAt - at;
  if (left < 0.2f) {
    hold = true;
    return 0.0f;
  }
  // Braking at the planned rate to a crawl that covers the last metres.
  return std::max(std::sqrt(2.0f * kDecel * left) - 0.3f, 0.6f);
}

bool Autopilot::Plan(VehicleController& vehicle) {
  planned_ = true;
  LevelRoute* info = level.get();
  if (!info) info = FindObjectOfType<LevelRoute>();
  if (!info) {
    planFailed_ = true;
    planError_ = "no level route in the loaded scenes";
    return false;
  }
  route_ = info;
  const Route& route = info->route;
  const DriveTuning& tuning = vehicle.tuning;
  bool backwards = info->drivenBackwards();

  // The body about its rear axle, along the direction of travel.
  float halfLength = tuning.length * 0.5f, halfWidth = tuning.width * 0.5f;
  if (auto* box = GetComponent<BoxCollider>()) {
    halfLength = box->size().z * 0.5f;
    halfWidth = box->size().x * 0.5f;
  }
  rearAxle_ = tuning.wheelbase * (1.0f - Mathf::Clamp(tuning.rearWeightShare, 0.1f, 0.9f));
  float ahead = halfLength + rearAxle_, behind = halfLength - rearAxle_;
  if (backwards) std::swap(ahead, behind);
  float x0 = -behind, x1 = ahead;

  Transform* t = transform();
  Vector3 rear = t->position() - t->forward() * rearAxle_;
  RoutePoint start = route.Project(rear);
  FindGoals(*info, halfLength, halfWidth, backwards);
  float end = info->finishAt + 2.0f - ahead;  // the leading end well inside the trigger
  if (info->finish == FinishKind::Bay && !goals_.empty()) end = goals_.back().haltAt + goals_.back().settle;
  int steps = std::max(1, static_cast<int>(std::ceil(end - start.at)));
  lineStart_ = start.at;

  float maxHalf = 0.0f;
  for (int i = 0; i < route.pieceCount(); ++i) maxHalf = std::max(maxHalf, route.Piece(i).width * 0.5f);
  const int cells = static_cast<int>(std::ceil(maxHalf / kCell)) * 2 + 1;
  const int mid = cells / 2;
  std::vector<Obstacle> obstacles = CollectObstacles(route, gameObject());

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
  std::unique_ptr<int8_t[]> from(new int8_t[static_cast<size_t>(steps + 1) * layer]);
  int d0 = Mathf::Clamp(static_cast<int>(std::lround(start.offset / kCell)) + mid, 0, cells - 1);
  cost[static_cast<size_t>(kMaxSlope) * cells + d0] = 0.0f;

  // What a heading slope k gives every step: its tangent q and the half width
  // the body takes across the road at that heading, clearance included.
  std::array<float, kSlopes> slopeQ, slopeHalf;
  for (int k = 0; k < kSlopes; ++k) {
    slopeQ[k] = static_cast<float>(k - kMaxSlope) * kCell;
    slopeHalf[k] = halfWidth * std::sqrt(1.0f + slopeQ[k] * slopeQ[k]) + clearance;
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
    float x, kappa, offset, radius;
  };
  std::vector<Near> near;
  size_t first = 0;
  size_t goal = 0;
  for (int i = 0; i <= steps; ++i) {
    float at = start.at + static_cast<float>(i);
    while (goal < goals_.size() && goals_[goal].haltAt + goals_[goal].settle < at) ++goal;
    const Goal* settling = goal < goals_.size() && goals_[goal].haltAt - goals_[goal].settle <= at ? &goals_[goal] : nullptr;
    while (first < obstacles.size() && obstacles[first].at < at + x0 - 3.0f) ++first;
    if (i == 0) continue;  // the start is where the vehicle stands
    const float kappaHere = RoadCurvature(route, at);
    for (int e = 0; e < 3; ++e) {
      edgeKappa[e] = 0.5f * (kappaHere + RoadCurvature(route, at + xs[e]));
      edgeHalf[e] = route.HalfWidthAt(at + xs[e]);
    }
    near.clear();
    for (size_t o = first; o < obstacles.size() && obstacles[o].at < at + x1 + 3.0f; ++o) {
      const Obstacle& ob = obstacles[o];
      float reach = ob.radius + clearance;
      float along = ob.at - at;
      if (along < x0 - reach || along > x1 + reach) continue;
      float x = Mathf::Clamp(along, x0, x1);
      near.push_back({x, 0.5f * (kappaHere + RoadCurvature(route, at + x)), ob.offset, ob.radius});
    }
    for (int k = 0; k < kSlopes; ++k) {
      const float q = slopeQ[k], hw = slopeHalf[k];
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
      if (settling) {
        lo = std::max(lo, settling->lo);
        hi = std::min(hi, settling->hi);
        if (std::abs(k - kMaxSlope) > settling->maxSlope) hi = lo - 1.0f;
      }
      rows[k].Open(CeilToInt(lo / kCell) + mid, FloorToInt(hi / kCell) + mid);
    }
    for (const Near& ob : near) {
      const float bend = ob.kappa * ob.x * ob.x * 0.5f;
      // All headings at once: plain arithmetic the compiler runs several
      // slopes at a time.
      for (int k = 0; k < kSlopes; ++k) {
        float centre = ob.offset - (slopeQ[k] * ob.x - bend);
        float r = slopeHalf[k] + ob.radius;
        bandLo[k] = FloorToInt((centre - r) / kCell) + mid;
        bandHi[k] = CeilToInt((centre + r) / kCell) + mid;
      }
      for (int k = 0; k < kSlopes; ++k) rows[k].Block(bandLo[k], bandHi[k]);
    }
    for (int k = 0; k < kSlopes; ++k) rows[k].Write(&ok[static_cast<size_t>(k) * cells]);

    int8_t* back = &from[static_cast<size_t>(i) * layer];
    for (int k2 = 0; k2 < kSlopes; ++k2) {
      const int shift = k2 - kMaxSlope;
      const float slope = static_cast<float>(shift);
      const float slopeCost = 0.02f * slope * slope;
      const float* below = k2 > 0 ? &cost[static_cast<size_t>(k2 - 1) * cells] : none.data();
      const float* same = &cost[static_cast<size_t>(k2) * cells];
      const float* above = k2 + 1 < kSlopes ? &cost[static_cast<size_t>(k2 + 1) * cells] : none.data();
      const uint8_t* fits = &ok[static_cast<size_t>(k2) * cells];
      float* out = &next[static_cast<size_t>(k2) * cells];
      int8_t* way = &back[static_cast<size_t>(k2) * cells];
      // Offsets d2 whose origin d = d2 - shift lies on the grid and where the
      // body fits the road; nothing outside them is reached.
      const int lo = std::max({0, shift, rows[k2].lo()});
      const int hi = std::max(lo, std::min({cells, cells + shift, rows[k2].hi() + 1}));
      for (int d2 = 0; d2 < lo; ++d2) out[d2] = kInf, way[d2] = 0;
      for (int d2 = hi; d2 < cells; ++d2) out[d2] = kInf, way[d2] = 0;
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
        way[d2] = static_cast<int8_t>(pick * fit);
      }
    }
    std::swap(cost, next);
  }
  size_t best = 0;
  for (size_t s = 1; s < layer; ++s) {
    if (cost[s] < cost[best]) best = s;
  }
  if (cost[best] >= kInf) {
    planFailed_ = true;
    planError_ = "no line through the level fits the vehicle";
    return false;
  }
  line_.assign(static_cast<size_t>(steps) + 1, 0.0f);
  int k = static_cast<int>(best / cells), d = static_cast<int>(best % cells);
  for (int i = steps; i >= 0; --i) {
    line_[i] = (d - mid) * kCell;
    if (i == 0) break;
    int dk = from[static_cast<size_t>(i) * layer + static_cast<size_t>(k) * cells + d];
    d -= k - kMaxSlope;
    k -= dk;
  }

  // Speeds: the bends of road and line, then room to slow down for them.
  float top = backwards ? std::min(kReverseSpeed, tuning.reverseTopSpeedKmh / 3.6f * 0.85f)
                        : std::min(cruiseSpeed, tuning.topSpeedKmh / 3.6f * 0.85f);
  speedLimit_.assign(line_.size(), top);
  for (size_t i = 0; i < line_.size(); ++i) {
    size_t a = i > 0 ? i - 1 : i, b = i + 1 < line_.size() ? i + 1 : i;
    float bend = b > a ? (line_[b] - 2 * line_[i] + line_[a]) : 0.0f;
    float kappa = std::fabs(RoadCurvature(route, lineStart_ + i) + bend);
    if (kappa > 1e-4f) speedLimit_[i] = std::min(top, std::sqrt(kLateralAccel / kappa));
    speedLimit_[i] = std::max(speedLimit_[i], 2.5f);
  }
  for (size_t i = line_.size() - 1; i-- > 0;) {
    speedLimit_[i] = std::min(speedLimit_[i], std::sqrt(speedLimit_[i + 1] * speedLimit_[i + 1] + 2 * kDecel));
  }
  return true;
}

void Autopilot::FixedUpdate() {
  VehicleController* vehicle = vehicle_.get();
  if (!vehicle) {
    vehicle = GetComponent<VehicleController>();
    if (!vehicle) return;
    vehicle_ = vehicle;
  }
  if (!planned_) Plan(*vehicle);
  LevelRoute* info = route_.get();
  if (planFailed_ || !info) {
    vehicle->throttleInput = 0.0f;
    vehicle->brakeInput = 1.0f;
    return;
  }
  bool backwards = info->drivenBackwards();
  int wanted = backwards ? Gearbox::kReverse : Gearbox::kFirst;
  if (backwards && !requestedReverse_) {
    requestedReverse_ = true;
    vehicle->ShiftTo(wanted);
  }
  Transform* t = transform();
  Vector3 forward = t->forward();
  Vector3 travel = backwards ? forward * -1.0f : forward;
  Vector3 rear = t->position() - forward * rearAxle_;
  RoutePoint here = info->route.Project(rear, pieceHint_, &pieceHint_);
  progress_ = here.at;

  float speed = std::fabs(vehicle->forwardSpeed());
  float lookahead = 3.0f + 0.45f * speed;
  float targetAt = here.at + lookahead;
  Vector3 target = info->route.ToWorld(targetAt, LineOffset(targetAt));
  Vector3 toTarget = target - rear;
  toTarget.y = 0.0f;
  float distance = std::max(toTarget.magnitude(), 0.5f);
  float alpha = Mathf::DeltaAngle(YawOf(travel), YawOf(toTarget)) * Mathf::Deg2Rad;
  float curvature = 2.0f * std::sin(alpha) / distance;
  float wheelAngle = std::atan(curvature * vehicle->tuning.wheelbase) * Mathf::Rad2Deg;
  if (backwards) wheelAngle = -wheelAngle;
  float lock = DriveModel::SteerLock(vehicle->tuning, speed * 3.6f);
  vehicle->steerInput = Mathf::Clamp(wheelAngle / std::max(lock, 1.0f), -1.0f, 1.0f);

  bool hold = false;
  float limit = std::min(SpeedLimit(here.at), GoalSpeed(here.at, hold));
  bool inGear = vehicle->currentGear() == wanted && !vehicle->changingGear();
  float error = limit - speed;
  vehicle->throttleInput = inGear ? Mathf::Clamp(0.3f + 0.4f * error, 0.0f, 1.0f) : 0.0f;
  vehicle->brakeInput = error < -0.7f ? Mathf::Clamp(-0.3f * error, 0.0f, 1.0f) : 0.0f;
  if (vehicle->throttleInput > 0.0f && error < 0.0f) vehicle->throttleInput = 0.0f;
  if (hold) {
    vehicle->throttleInput = 0.0f;
    vehicle->brakeInput = 1.0f;
  }
}

}  // namespace busway
