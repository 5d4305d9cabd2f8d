#include "game/content/autopilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/vehicle/vehicle.h"
#include "game/content/bus_stop.h"
#include "game/content/level_route.h"
#include "game/content/line_planner.h"
#include "game/content/parking_bay.h"

namespace busway {
namespace {

using Obstacle = LinePlanner::Obstacle;
constexpr float kCell = LinePlanner::kCell;
constexpr int kMaxSlope = LinePlanner::kMaxSlope;
constexpr float kLateralAccel = 2.0f;  // m/s^2 the drive allows in bends
constexpr float kDecel = 2.5f;     // m/s^2 it plans to brake with
constexpr float kReverseSpeed = 4.5f;
constexpr int kHorizon = Autopilot::kHorizon;
constexpr int kKeep = Autopilot::kKeep;
constexpr float kReplanLead = Autopilot::kReplanLead;
// Plans of drives that repeat (a level restarted, the demo, a benchmark) by
// the fingerprint of what they depend on; a few levels' worth at most.
constexpr size_t kCachedDrives = 32;

float RoadCurvature(const Route& route, float at, int& piece) {
  int i = piece = route.PieceAt(at, piece);
  if (i < 0) return 0.0f;
  const PieceData& p = route.Piece(i);
  return p.curve * Mathf::Deg2Rad / p.length;
}

std::unordered_map<uint64_t, std::vector<LinePlanner::Stretch>>& PlanCache() {
  static std::unordered_map<uint64_t, std::vector<LinePlanner::Stretch>> cache;
  return cache;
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
      float half = route.HalfWidthAt(p.at);
      if (std::fabs(p.offset) - r < half) out.push_back({p.at, p.offset, r, std::fabs(p.offset) >= half});
    } else if (auto* box = dynamic_cast<BoxCollider*>(c)) {
      Vector3 s = t->lossyScale();
      float sx = std::fabs(box->size().x * s.x), sz = std::fabs(box->size().z * s.z);
      bool alongZ = sz >= sx;
      float longSide = alongZ ? sz : sx, shortSide = alongZ ? sx : sz;
      float r = shortSide * 0.5f;
      // Circles of the short side's radius, overlapping, cover the box's
      // footprint to within a few centimetres of its corners.
      int n = std::max(1, static_cast<int>(std::ceil(longSide / std::max(r, 0.05f))));
      const Vector3 middle = t->TransformPoint(box->center());
      const Vector3 dir = alongZ ? t->forward() : t->right();
      for (int k = 0; k <= n; ++k) {
        float u = (static_cast<float>(k) / n - 0.5f) * (longSide - shortSide);
        Vector3 world = middle + dir * u;
        RoutePoint p = route.ProjectFrom(world, piece, &piece);
        float half = route.HalfWidthAt(p.at);
        if (std::fabs(p.offset) - r * 1.42f < half) out.push_back({p.at, p.offset, r * 1.42f, std::fabs(p.offset) >= half});
      }
    }
  }
  std::sort(out.begin(), out.end(), [](const Obstacle& a, const Obstacle& b) { return a.at < b.at; });
  return out;
}

}  // namespace

Autopilot::Autopilot(const Autopilot& other)
    : Component(other), level(other.level), cruiseSpeed(other.cruiseSpeed), clearance(other.clearance) {}
Autopilot::~Autopilot() = default;

double DriveTimeLimit(const LevelRoute& level) { return 3.0 * level.duration + 60.0; }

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

  Transform* t = transform();
  Vector3 rear = t->position() - t->forward() * rearAxle_;
  RoutePoint start = route.Project(rear);
  FindGoals(*info, halfLength, halfWidth, backwards);
  planEnd_ = info->finishAt + 2.0f - ahead;  // the leading end well inside the trigger
  if (info->finish == FinishKind::Bay && !goals_.empty()) planEnd_ = goals_.back().haltAt + goals_.back().settle;
  lineStart_ = start.at;
  topSpeed_ = backwards ? std::min(kReverseSpeed, tuning.reverseTopSpeedKmh / 3.6f * 0.85f)
                        : std::min(cruiseSpeed, tuning.topSpeedKmh / 3.6f * 0.85f);

  std::vector<LinePlanner::Band> bands;
  for (const Goal& g : goals_) bands.push_back({g.haltAt - g.settle, g.haltAt + g.settle, g.lo, g.hi, g.maxSlope});
  planner_ = std::make_unique<LinePlanner>(route, CollectObstacles(route, gameObject()), std::move(bands),
                                           LinePlanner::Body{-behind, ahead, halfWidth, clearance});
  next_ = {planner_->CellOf(start.offset), kMaxSlope};
  // The drive's plans depend on the planner's inputs and where it starts.
  uint64_t key = planner_->Fingerprint();
  for (float v : {lineStart_, static_cast<float>(next_.cell)}) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    key = (key ^ bits) * 1099511628211ull;
  }
  cacheKey_ = key;
  line_.clear();
  speedLimit_.clear();
  stretches_ = 0;
  return PlanAhead();
}

bool Autopilot::PlanAhead() {
  if (planDone_ || planFailed_) return !planFailed_;
  auto& cache = PlanCache();
  auto known = cache.find(cacheKey_);
  LinePlanner::Stretch stretch;
  if (known != cache.end() && stretches_ < known->second.size()) {
    stretch = known->second[stretches_];
    ++fromCache_;
  } else {
    float from = lineStart_ + static_cast<float>(line_.size());
    int steps = std::max(1, static_cast<int>(std::ceil(planEnd_ - from)));
    stretch = planner_->Plan(from, next_, std::min(steps, kHorizon), steps <= kHorizon ? steps : kKeep);
    metresSearched_ += std::min(steps, kHorizon);
    if (known == cache.end() && cache.size() >= kCachedDrives) cache.clear();
    cache[cacheKey_].push_back(stretch);
  }
  ++stretches_;
  if (!stretch.ok) {
    planFailed_ = true;
    planError_ = "no line through the level fits the vehicle";
    return false;
  }
  AddSpeeds(stretch);
  line_.insert(line_.end(), stretch.offsets.begin(), stretch.offsets.begin() + stretch.kept);
  next_ = stretch.end;
  planDone_ = stretch.kept == static_cast<int>(stretch.offsets.size());
  return true;
}

// Speeds: the bends of road and line, then room to slow down for them,
// over the whole searched stretch; the kept part's are kept.
void Autopilot::AddSpeeds(const LinePlanner::Stretch& stretch) {
  const Route& route = route_->route;
  const std::vector<float>& line = stretch.offsets;
  std::vector<float> speed(line.size(), topSpeed_);
  int piece = -1;  // walked on a metre at a time
  for (size_t i = 0; i < line.size(); ++i) {
    size_t a = i > 0 ? i - 1 : i, b = i + 1 < line.size() ? i + 1 : i;
    float bend = b > a ? (line[b] - 2 * line[i] + line[a]) : 0.0f;
    float kappa = std::fabs(RoadCurvature(route, stretch.from + i, piece) + bend);
    if (kappa > 1e-4f) speed[i] = std::min(topSpeed_, std::sqrt(kLateralAccel / kappa));
    speed[i] = std::max(speed[i], 2.5f);
  }
  for (size_t i = line.size() - 1; i-- > 0;) speed[i] = std::min(speed[i], std::sqrt(speed[i + 1] * speed[i + 1] + 2 * kDecel));
  speedLimit_.insert(speedLimit_.end(), speed.begin(), speed.begin() + stretch.kept);
}

void Autopilot::FixedUpdate() {
  VehicleController* vehicle = vehicle_.get();
  if (!vehicle) {
    vehicle = GetComponent<VehicleController>();
    if (!vehicle) return;
    vehicle_ = vehicle;
  }
  if (!planned_) Plan(*vehicle);
  if (planned_ && !planFailed_ && !planDone_ && progress_ + kReplanLead >= plannedTo()) PlanAhead();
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
  // A vehicle standing still (its body at rest) is where it was on the route too.
  if (!(rear == projectedRear_) || pieceHint_ != projectedHint_) {
    projectedRear_ = rear;
    projectedHint_ = pieceHint_;
    projected_ = info->route.Project(rear, pieceHint_, &pieceHint_);
  }
  const RoutePoint here = projected_;
  progress_ = here.at;

  float speed = std::fabs(vehicle->forwardSpeed());
  float lookahead = 3.0f + 0.45f * speed;
  float targetAt = here.at + lookahead;
  Vector3 target = info->route.ToWorld(targetAt, LineOffset(targetAt), pieceHint_);
  Vector3 toTarget = target - rear;
  toTarget.y = 0.0f;
  float reach = toTarget.magnitude();
  float distance = std::max(reach, 0.5f);
  // Pure pursuit: the arc through the target bends by 2 sin(alpha) / distance,
  // alpha the angle from the heading to the target. Its sine is the cross
  // product of the (unit, level) heading with the way to the target over that
  // way's length, with no angle worked out on the way.
  float sinAlpha = reach > 0.0f ? (toTarget.x * travel.z - toTarget.z * travel.x) / reach : 0.0f;
  float curvature = 2.0f * sinAlpha / distance;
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
