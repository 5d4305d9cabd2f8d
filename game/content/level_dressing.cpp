#include "game/content/level_dressing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/content/level_goals.h"

namespace busway {
namespace {

constexpr float kFloorMargin = 60.0f;
constexpr float kArrowLead = 12.0f;     // metres before the turn
constexpr float kArrowHeight = 3.2f;
constexpr float kBuildingClearance = 5.0f;  // under the building: the tallest vehicle passes
constexpr float kClearOfHurdles = 15.0f;    // props on the road keep this far from any hurdle
constexpr float kPropReach = 2.0f;          // a prop's own size along the road (the toy's balls sit 1.2 m apart)

// Its own generator, so the dressing does not depend on the game's --seed.
class Dice {
 public:
  explicit Dice(uint64_t seed) : state_(seed) {}
  float Next() {  // 0..1
    // The splitmix64 step: the state advances by a fixed odd constant and the shifts and
    // multiplications scramble a copy of it. Unsigned overflow wraps, which the method relies on.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    // Keeps the top 24 bits, which a float holds exactly, so the result can be 0 but stays below
    // 1.
    return static_cast<float>((z ^ (z >> 31)) >> 40) / static_cast<float>(1ull << 24);
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

 private:
  uint64_t state_;
};

std::shared_ptr<Material> MakeMaterial(const char* name, Color c) { return std::make_shared<Material>(name, c); }

GameObject* Child(GameObject& parent, const std::string& name) {
  return GameObject::Create(name, parent);
}

GameObject* Shape(GameObject& parent, const std::string& name, PrimitiveType shape, const Vector3& position,
                  const Vector3& scale, const std::shared_ptr<Material>& material) {
  GameObject* o = Child(parent, name);
  o->transform()->set_localPosition(position);
  o->transform()->set_localScale(scale);
  o->AddComponent<MeshRenderer>(shape, material);
  return o;
}

std::string Numbered(const char* stem, int n) {
  char name[40];
  std::snprintf(name, sizeof name, "%s%02d", stem, n);
  return name;
}

// Compares distance along the route only: a hurdle on the far side of the road counts, and so does
// an invisible one. A hurdle exactly `within` metres away does not.
bool NearHurdle(const LevelData& level, float at, float within) {
  return std::any_of(level.hurdles.begin(), level.hurdles.end(),
                     [&](const HurdleData& h) { return std::fabs(h.at - at) < within; });
}

// Under the land's tiles, as far as the fog lets one see: grass, the port's quay.
Color FloorColour(LevelLook look) {
  switch (look) {
    case LevelLook::Port: return Color(0.5f, 0.5f, 0.48f);
    case LevelLook::Evening: return Color(0.24f, 0.38f, 0.2f);
    case LevelLook::Wet: return Color(0.24f, 0.4f, 0.2f);
    default: return Color(0.35f, 0.55f, 0.25f);
  }
}

void BuildFloor(GameObject& root, const LevelData& level, const Route& route) {
  Vector3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 0, -1e9f};
  for (float at = 0; at <= route.length() + 0.01f; at += 5.0f) {
    Vector3 p = route.PoseAt(std::min(at, route.length())).position;
    lo = {std::min(lo.x, p.x), 0, std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), 0, std::max(hi.z, p.z)};
  }
  Vector3 centre{(lo.x + hi.x) * 0.5f, -0.01f, (lo.z + hi.z) * 0.5f};
  Vector3 size{hi.x - lo.x + 2 * kFloorMargin, 1.0f, hi.z - lo.z + 2 * kFloorMargin};
  Shape(root, "Floor", PrimitiveType::Plane, centre, size, MakeMaterial("Floor", FloorColour(level.look)));
}

void BuildArrows(GameObject& root, const LevelData& level, const Route& route) {
  GameObject* arrows = Child(root, "GuideArrows");
  auto material = MakeMaterial("Arrow", Color(0.15f, 0.95f, 0.35f));
  float last = -1e9f;
  int n = 0;
  for (int i = 1; i < route.pieceCount(); ++i) {
    const PieceData& piece = route.Piece(i);
    if (piece.curve == 0.0f) continue;
    float at = route.PieceStart(i) - kArrowLead;
    if (at < level.spawnAt + 8.0f || at - last < 20.0f) continue;
    last = at;
    RoutePose pose = route.PoseAt(at);
    GameObject* arrow = Child(*arrows, Numbered("Arrow", ++n));
    arrow->set_tag("Arrow");
    arrow->transform()->set_localPosition(pose.position + Vector3{0, kArrowHeight, 0});
    arrow->transform()->set_localEulerAngles({0, pose.heading, 0});
    // Across the road and reaching back toward the traffic, so the vehicle
    // meets it a few metres before it would drive through the chevron.
    auto* trigger = arrow->AddComponent<BoxCollider>();
    trigger->set_center({0, 0, -4.0f});
    trigger->set_size({route.HalfWidthAt(at) * 2.0f, 3.0f, 4.0f});
    trigger->set_isTrigger(true);
    // An upright cone on its side, its tip toward the bend: a chevron sign
    // facing the driver.
    GameObject* chevron = Shape(*arrow, "Chevron", PrimitiveType::Cone, {}, {3.0f, 3.9f, 0.2f}, material);
    chevron->transform()->set_localEulerAngles({0, 0, piece.curve > 0 ? -90.0f : 90.0f});
  }
}

void BuildSeeThrough(GameObject& root, const LevelData& level, const Route& route) {
  GameObject* group = Child(root, "SeeThrough");
  // Used when no turn qualifies; otherwise the middle of the first turn starting more than 15 m
  // past the spawn replaces it.
  float at = route.length() * 0.55f;
  for (int i = 1; i < route.pieceCount(); ++i) {
    if (route.Piece(i).curve != 0.0f && route.PieceStart(i) > level.spawnAt + 15.0f) {
      at = route.PieceStart(i) + route.Piece(i).length * 0.5f;
      break;
    }
  }
  RoutePose pose = route.PoseAt(at);
  // Leaves 4 m beyond each road edge. For a half width of 5 the span is 18 and the pillars centre
  // on 8 m either side, so their inner faces stay 2.2 m outside the road.
  float span = route.HalfWidthAt(at) * 2.0f + 8.0f;
  const float height = 7.0f, depth = 10.0f;
  GameObject* building = Shape(*group, "Building01", PrimitiveType::Box,
                               pose.position + Vector3{0, kBuildingClearance + height * 0.5f, 0},
                               {span, height, depth}, MakeMaterial("Building", Color(0.78f, 0.56f, 0.44f)));
  building->transform()->set_localEulerAngles({0, pose.heading, 0});
  // No collider of its own: it stands over the road, above the traffic, on
  // two pillars beyond the walls (drawn only: nothing drives out there).
  auto pillar = MakeMaterial("Pillar", Color(0.6f, 0.58f, 0.55f));
  for (float side : {-1.0f, 1.0f}) {
    float x = side * (span * 0.5f - 1.0f);
    GameObject* p = Shape(*group, side < 0 ? "PillarLeft" : "PillarRight", PrimitiveType::Box,
                          pose.position + pose.right() * x + Vector3{0, kBuildingClearance * 0.5f, 0},
                          {1.6f, kBuildingClearance, 1.6f}, pillar);
    p->transform()->set_localEulerAngles({0, pose.heading, 0});
  }
  GameObject* trigger = Child(*building, "TransparentTrigger");
  // Multiplies the building's own scale: 1.8 times its 10 m depth gives 18 m along the road, 4 m
  // past each end.
  trigger->transform()->set_localScale({1.0f, 1.0f, 1.8f});
  trigger->AddComponent<BoxCollider>()->set_isTrigger(true);
}

// The zone is 8 m long: its middle keeps this far along from every hurdle and
// barrier, so the marking never sits on a gate.
constexpr float kZoneClear = 4.0f + 3.0f;

bool ObstacleNear(const LevelData& level, float at, float within) {
  return NearHurdle(level, at, within) ||
         std::any_of(level.barriers.begin(), level.barriers.end(),
                     [&](const BarrierData& b) { return std::fabs(b.at - at) < within + b.length * 0.5f; });
}

void BuildRampZone(GameObject& root, const LevelData& level, const Route& route, Dice& dice) {
  GameObject* group = Child(root, "RampZones");
  int best = -1;
  float bestAt = 0.0f;
  for (int i = 0; i < route.pieceCount(); ++i) {
    const PieceData& p = route.Piece(i);
    if (p.curve != 0.0f || p.type != PieceType::Straight) continue;
    float start = route.PieceStart(i);
    if (start < level.spawnAt + 10.0f) continue;
    // The clear place nearest the piece's middle, if it has one.
    float middle = start + p.length * 0.5f, found = -1.0f;
    for (float d = 0.0f; d <= p.length * 0.5f - 4.0f && found < 0.0f; d += 0.5f) {
      for (float at : {middle - d, middle + d}) {
        if (found < 0.0f && !ObstacleNear(level, at, kZoneClear)) found = at;
      }
    }
    if (found < 0.0f) continue;
    if (best < 0 || dice.Next() < 0.4f) best = i, bestAt = found;
  }
  if (best < 0) return;
  float at = bestAt;
  RoutePose pose = route.PoseAt(at);
  float width = route.HalfWidthAt(at) * 2.0f;
  GameObject* zone = Child(*group, "RampZone01");
  zone->transform()->set_localPosition(pose.position + Vector3{0, 1.0f, 0});
  zone->transform()->set_localEulerAngles({0, pose.heading, 0});
  zone->transform()->set_localScale({width, 2.0f, 8.0f});
  zone->AddComponent<BoxCollider>()->set_isTrigger(true);
  // On a level with bus stops the yellow boxes on the road are the stops.
  if (!level.stops.empty()) return;
  Shape(*zone, "Marking", PrimitiveType::Box, {0, -0.49f, 0}, {0.9f, 0.02f, 1.0f},
        MakeMaterial("RampMarking", Color(0.95f, 0.8f, 0.15f)));
}

// Props keep off the stops' bays and the parking bay, and off the room a bus
// needs to pull in and out of them: a bus that must stand there would meet them.
bool NearGoal(const LevelData& level, const Route& route, float at) {
  auto near = [&](const RouteArea& a) {
    return at > a.from - kStopClearAlong - kPropReach && at < a.to + kStopClearAlong + kPropReach;
  };
  if (std::any_of(level.stops.begin(), level.stops.end(), [&](const StopData& s) { return near(StopArea(s, route)); })) {
    return true;
  }
  return level.finish == FinishKind::Bay && near(ParkingArea(route));
}

void BuildAnimatedProps(GameObject& root, const LevelData& level, const Route& route, Dice& dice) {
  GameObject* group = Child(root, "AnimatedProps");
  auto post = MakeMaterial("SignPost", Color(0.3f, 0.3f, 0.32f));
  auto board = MakeMaterial("SignBoard", Color(1.0f, 0.55f, 0.1f));
  AnimationClip spin("Spin", WrapMode::Loop);
  spin.animatesPosition = spin.animatesScale = false;
  // The sign turns on a post that stands still: its collider (a round post
  // is the same at any angle) never has to follow the turning.
  spin.target = "Face";
  for (int k = 0; k <= 4; ++k) spin.AddKey({k * 1.0f, {}, Quaternion::Euler(0, k * 90.0f, 0), {1, 1, 1}});
  int n = 0;
  for (float at = level.spawnAt + 25.0f; at < route.length() - 20.0f && n < 2; at += 35.0f) {
    if (NearHurdle(level, at, kClearOfHurdles) || NearGoal(level, route, at) ||
        route.Piece(route.PieceAt(at)).curve != 0.0f) {
      continue;
    }
    float side = dice.Next() < 0.5f ? -1.0f : 1.0f;
    GameObject* sign = Child(*group, Numbered("SpinningSign", ++n));
    sign->transform()->set_localPosition(route.ToWorld(at, side * (route.HalfWidthAt(at) - 0.5f)));
    sign->AddComponent<SphereCollider>()->set_radius(0.3f);
    auto* animation = sign->AddComponent<Animation>();
    animation->AddClip(spin);
    animation->playAutomatically = true;
    sign->AddComponent<Animator>();
    GameObject* face = Child(*sign, "Face");
    Shape(*face, "Post", PrimitiveType::Cylinder, {0, 1.0f, 0}, {0.15f, 2.0f, 0.15f}, post);
    Shape(*face, "Board", PrimitiveType::Box, {0, 2.1f, 0}, {1.2f, 0.6f, 0.06f}, board);
  }
}

void BuildBallToy(GameObject& root, const LevelData& level, const Route& route, Dice& dice) {
  if (dice.Next() > 0.35f) return;
  for (float at = level.spawnAt + 20.0f; at < route.length() - 25.0f; at += 10.0f) {
    if (NearHurdle(level, at, kClearOfHurdles) || NearGoal(level, route, at) ||
        route.Piece(route.PieceAt(at)).curve != 0.0f) {
      continue;
    }
    GameObject* toy = Child(root, "BallToy");
    float half = route.HalfWidthAt(at);
    float side = dice.Next() < 0.5f ? -1.0f : 1.0f;
    GameObject* ball = Shape(*toy, "Ball", PrimitiveType::Sphere, route.ToWorld(at, side * (half - 1.2f)) + Vector3{0, 0.5f, 0},
                             {1, 1, 1}, MakeMaterial("Ball", Color(0.95f, 0.25f, 0.55f)));
    ball->AddComponent<SphereCollider>()->set_bounciness(0.6f);
    auto* body = ball->AddComponent<Rigidbody>();
    body->set_mass(15.0f);
    body->set_linearDamping(0.8f);
    // The companions wait beside the road, out of the traffic.
    Color colours[] = {Color(0.2f, 0.5f, 0.95f), Color(0.3f, 0.85f, 0.3f)};
    for (int k = 0; k < 2; ++k) {
      Vector3 p = route.ToWorld(at + (k == 0 ? -1.2f : 1.2f), side * (half + 2.0f)) + Vector3{0, 0.4f, 0};
      Shape(*toy, "Ball" + std::to_string(k + 1), PrimitiveType::Sphere, p, {0.8f, 0.8f, 0.8f},
            MakeMaterial("ToyBall", colours[k]));
    }
    return;
  }
}

}  // namespace

void DressLevel(GameObject& root, const LevelData& level, const Route& route) {
  Dice dice(static_cast<uint64_t>(level.number) * 1000003u + static_cast<uint64_t>(level.mode) * 7919u);
  BuildFloor(root, level, route);
  BuildArrows(root, level, route);
  BuildSeeThrough(root, level, route);
  BuildRampZone(root, level, route, dice);
  BuildAnimatedProps(root, level, route, dice);
  BuildBallToy(root, level, route, dice);
}

}  // namespace busway
