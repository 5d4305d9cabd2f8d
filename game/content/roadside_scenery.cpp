#include "game/content/roadside_scenery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/render.h"
#include "game/content/level_dressing.h"
#include "game/content/level_route.h"

namespace busway {
namespace {

constexpr float kWallOuter = 0.6f;  // the walls' thickness beyond the road's edge
constexpr float kVergeWidth = 3.0f;
// Containers stand up to 3.4 m past the walls: nothing closer than this.
constexpr float kClearOfRoad = 5.0f;

// splitmix64: small, fast, and the same stream on every machine.
class Draw {
 public:
  explicit Draw(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

 private:
  uint64_t state_;
};

struct Materials {
  std::shared_ptr<Material> grass, verge, bark, leaves, pine, pole, lampHead, fence, glass, roof, shadow, gate, gateBand;
  std::shared_ptr<Material> walls[5];
};

Materials DayMaterials() {
  auto make = [](const char* name, Color c) { return std::make_shared<Material>(name, c); };
  Materials s{make("Grass", Color(0.36f, 0.56f, 0.27f)), make("Verge", Color(0.55f, 0.52f, 0.42f)),
              make("Bark", Color(0.4f, 0.28f, 0.16f)),   make("Leaves", Color(0.25f, 0.5f, 0.2f)),
              make("Pine", Color(0.14f, 0.36f, 0.2f)),   make("Pole", Color(0.45f, 0.47f, 0.5f)),
              make("LampHead", Color(0.95f, 0.93f, 0.8f)), make("Fence", Color(0.62f, 0.48f, 0.32f)),
              make("BuildingGlass", Color(0.25f, 0.35f, 0.45f)), make("BuildingRoof", Color(0.3f, 0.28f, 0.27f)),
              make("TreeShadow", Color(0.0f, 0.0f, 0.0f, 0.22f)), make("Gate", Color(0.15f, 0.3f, 0.7f)),
              make("GateBand", Color(0.97f, 0.97f, 0.95f)),
              {make("Brick", Color(0.68f, 0.36f, 0.28f)), make("Plaster", Color(0.86f, 0.82f, 0.72f)),
               make("Stone", Color(0.62f, 0.62f, 0.6f)), make("Ochre", Color(0.82f, 0.66f, 0.4f)),
               make("Teal", Color(0.42f, 0.62f, 0.62f))}};
  return s;
}

// One set for each look: scenery is never recoloured. The port's land is a
// concrete quay, the wet look's grass darker, and in the evening the lamps
// are lit.
const Materials& Shared(LevelLook look = LevelLook::Day) {
  static const std::array<Materials, kLevelLookCount> sets = [] {
    std::array<Materials, kLevelLookCount> out;
    for (Materials& m : out) m = DayMaterials();
    auto make = [](const char* name, Color c) { return std::make_shared<Material>(name, c); };
    out[static_cast<int>(LevelLook::Port)].grass = make("Quay", Color(0.56f, 0.56f, 0.53f));
    out[static_cast<int>(LevelLook::Port)].verge = make("QuayEdge", Color(0.45f, 0.44f, 0.4f));
    out[static_cast<int>(LevelLook::Wet)].grass = make("WetGrass", Color(0.24f, 0.4f, 0.2f));
    out[static_cast<int>(LevelLook::Wet)].verge = make("WetVerge", Color(0.38f, 0.36f, 0.3f));
    auto lit = make("LampHeadLit", Color(1.0f, 0.9f, 0.6f));
    lit->SetFloat("_Emission", 1.0f);
    out[static_cast<int>(LevelLook::Evening)].lampHead = lit;
    out[static_cast<int>(LevelLook::Evening)].grass = make("DuskGrass", Color(0.27f, 0.42f, 0.22f));
    return out;
  }();
  return sets[static_cast<int>(look)];
}

GameObject* Child(GameObject& parent, const char* name, const Vector3& position, float heading, const Vector3& scale) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform()->set_localPosition(position);
  o->transform()->set_localEulerAngles({0, heading, 0});
  o->transform()->set_localScale(scale);
  return o;
}

void Shape(GameObject& parent, const char* name, PrimitiveType shape, const Vector3& position, const Vector3& scale,
           const std::shared_ptr<Material>& material, float heading = 0.0f) {
  Child(parent, name, position, heading, scale)->AddComponent<MeshRenderer>(shape, material);
}

// What is already standing, as circles on the ground.
struct Footprints {
  struct Spot {
    Vector3 at;
    float radius;
  };
  std::vector<Spot> spots;
  bool Free(const Vector3& at, float radius) const {
    for (const Spot& s : spots) {
      float dx = s.at.x - at.x, dz = s.at.z - at.z, reach = s.radius + radius;
      if (dx * dx + dz * dz < reach * reach) return false;
    }
    return true;
  }
};

// Distance from the road's edge to a circle, measured to the nearest piece of
// the whole route, so a bend coming back past a spot counts too.
bool ClearOfRoad(const Route& route, const Vector3& at, float radius) {
  RoutePoint p = route.Project(at);
  Vector3 centre = route.ToWorld(p.at, 0.0f);
  float dx = at.x - centre.x, dz = at.z - centre.z;
  return std::sqrt(dx * dx + dz * dz) - radius - route.HalfWidthAt(p.at) > kClearOfRoad;
}

// Grass in square tiles over the land near the road; the sky draws the same
// grass, hazed, beyond them. Tiles keep the fog right: it is worked out at
// their corners, and a far corner of one huge plane would fog all of it.
void BuildGround(GameObject& scenery, const Route& route, LevelLook look) {
  constexpr float kTile = 40.0f, kReach = 90.0f;
  float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
  for (float at = 0; at <= route.length(); at += 5.0f) {
    Vector3 p = route.ToWorld(at, 0);
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
  }
  GameObject* ground = Child(scenery, "Ground", {}, 0, {1, 1, 1});
  for (float x = minX - kReach; x < maxX + kReach; x += kTile) {
    for (float z = minZ - kReach; z < maxZ + kReach; z += kTile) {
      Vector3 centre{x + kTile * 0.5f, 0, z + kTile * 0.5f};
      Vector3 nearest = route.ToWorld(route.Project(centre).at, 0);
      if (std::hypot(centre.x - nearest.x, centre.z - nearest.z) > kReach + kTile * 0.71f) continue;
      Shape(*ground, "Grass", PrimitiveType::Plane, centre + Vector3{0, -0.02f, 0}, {kTile, 1, kTile}, Shared(look).grass);
    }
  }
}

// A strip of gravel outside each wall; straights take one block, bends one a few metres.
void BuildVerges(GameObject& scenery, const Route& route) {
  GameObject* verges = Child(scenery, "Verges", {}, 0, {1, 1, 1});
  for (int i = 0; i < route.pieceCount(); ++i) {
    const PieceData& piece = route.Piece(i);
    float start = route.PieceStart(i);
    int blocks = piece.curve == 0.0f ? 1 : std::max(1, static_cast<int>(std::ceil(piece.length / 4.0f)));
    float step = piece.length / blocks;
    float reach = piece.width * 0.5f + kWallOuter + kVergeWidth * 0.5f;
    for (int b = 0; b < blocks; ++b) {
      float at = start + step * (b + 0.5f);
      RoutePose pose = route.PoseAt(at);
      // Blocks on a bend overlap so the outside of the bend shows no gap.
      float along = piece.curve == 0.0f ? step : step * (1.0f + reach * std::fabs(piece.curve) * Mathf::Deg2Rad / piece.length);
      for (float side : {-1.0f, 1.0f}) {
        Shape(*verges, "Verge", PrimitiveType::Box, pose.position + pose.right() * (side * reach) + Vector3{0, -0.005f, 0},
              {kVergeWidth, 0.02f, along}, Shared().verge, pose.heading);
      }
    }
  }
}

// Two posts and a banner the vehicle drives out through, just ahead of it.
void BuildStartGate(GameObject& scenery, float spawnAt, const Route& route) {
  float at = std::min(spawnAt + 9.0f, route.length() * 0.5f);
  RoutePose pose = route.PoseAt(at);
  float half = route.HalfWidthAt(at) + kWallOuter + 0.4f;
  GameObject* gate = Child(scenery, "StartGate", pose.position, pose.heading, {1, 1, 1});
  const Materials& m = Shared();
  for (float side : {-1.0f, 1.0f}) {
    Shape(*gate, "Post", PrimitiveType::Cylinder, {side * half, 3.3f, 0}, {0.45f, 6.6f, 0.45f}, m.gate);
  }
  Shape(*gate, "Banner", PrimitiveType::Box, {0, 6.1f, 0}, {half * 2 + 0.6f, 1.0f, 0.3f}, m.gate);
  // A chequered band across the banner, both faces.
  int squares = static_cast<int>(half * 2 / 0.5f);
  for (int i = 0; i < squares; i += 2) {
    float x = -half + 0.25f + 0.5f * static_cast<float>(i);
    Shape(*gate, "Check", PrimitiveType::Box, {x, 6.1f, 0}, {0.5f, 0.45f, 0.34f}, m.gateBand);
  }
}

void SetLayerDown(GameObject& o, int layer) {
  o.set_layer(layer);
  for (auto& child : o.children()) SetLayerDown(*child, layer);
}

void Tree(GameObject& parent, const Vector3& at, Draw& draw) {
  const Materials& m = Shared();
  float size = draw.Range(0.8f, 1.4f);
  GameObject* tree = Child(parent, "Tree", at, draw.Range(0, 360), {size, size, size});
  Shape(*tree, "Trunk", PrimitiveType::Cylinder, {0, 1.2f, 0}, {0.35f, 2.4f, 0.35f}, m.bark);
  if (draw.Unit() < 0.5f) {
    Shape(*tree, "Crown", PrimitiveType::Cone, {0, 4.2f, 0}, {2.8f, 5.0f, 2.8f}, m.pine);
  } else {
    Shape(*tree, "Crown", PrimitiveType::Sphere, {0, 3.6f, 0}, {3.2f, 3.0f, 3.2f}, m.leaves);
  }
  Shape(*tree, "Shadow", PrimitiveType::Cylinder, {0.4f, 0.03f, 0.3f}, {3.4f, 0.005f, 3.4f}, m.shadow);
  SetLayerDown(*tree, kPropLayer);  // the main camera stops drawing small props first
}

void Building(GameObject& parent, const Vector3& at, float heading, Vector3 size, Draw& draw) {
  const Materials& m = Shared();
  GameObject* b = Child(parent, "Building", at, heading, {1, 1, 1});
  Shape(*b, "Walls", PrimitiveType::Box, {0, size.y * 0.5f, 0}, size, m.walls[draw.Next() % 5]);
  Shape(*b, "Roof", PrimitiveType::Box, {0, size.y + 0.2f, 0}, {size.x + 0.4f, 0.4f, size.z + 0.4f}, m.roof);
  // Rows of windows all round: a dark band a little proud of each floor's walls.
  int floors = std::max(1, static_cast<int>(size.y / 3.2f));
  for (int f = 0; f < std::min(floors, 3); ++f) {
    Shape(*b, "Windows", PrimitiveType::Box, {0, 1.7f + 3.2f * f, 0}, {size.x + 0.06f, 1.1f, size.z * 0.8f}, m.glass);
  }
  SetLayerDown(*b, kSmallBuildingLayer);
}

void LampPost(GameObject& parent, const Vector3& at, float facing, LevelLook look) {
  const Materials& m = Shared(look);
  GameObject* post = Child(parent, "LampPost", at, facing, {1, 1, 1});
  Shape(*post, "Pole", PrimitiveType::Cylinder, {0, 3.5f, 0}, {0.16f, 7.0f, 0.16f}, m.pole);
  Shape(*post, "Arm", PrimitiveType::Box, {0.8f, 6.9f, 0}, {1.6f, 0.1f, 0.12f}, m.pole);
  Shape(*post, "Lamp", PrimitiveType::Box, {1.5f, 6.8f, 0}, {0.6f, 0.16f, 0.3f}, m.lampHead);
}

// Posts and two rails along the road, following its bends.
void Fence(GameObject& parent, const Route& route, float from, float to, float offset) {
  const Materials& m = Shared();
  GameObject* fence = Child(parent, "Fence", {}, 0, {1, 1, 1});
  constexpr float kPanel = 3.0f;
  for (float at = from; at + kPanel <= to; at += kPanel) {
    RoutePose pose = route.PoseAt(at + kPanel * 0.5f);
    Vector3 mid = pose.position + pose.right() * offset;
    Vector3 post = route.ToWorld(at, offset);
    Shape(*fence, "Post", PrimitiveType::Box, post + Vector3{0, 0.6f, 0}, {0.14f, 1.2f, 0.14f}, m.fence, pose.heading);
    for (float y : {0.45f, 1.0f}) {
      Shape(*fence, "Rail", PrimitiveType::Box, mid + Vector3{0, y, 0}, {0.06f, 0.12f, kPanel}, m.fence, pose.heading);
    }
  }
}

void PlaceItems(GameObject& scenery, uint64_t seed, const Route& route, LevelLook look) {
  Draw draw(seed);
  Footprints placed;
  GameObject* items = Child(scenery, "Roadside", {}, 0, {1, 1, 1});
  auto fits = [&](const Vector3& at, float radius) { return ClearOfRoad(route, at, radius) && placed.Free(at, radius); };

  // Lamp posts: a row on one side, just past the verge, their arms over the road.
  float lampSide = draw.Unit() < 0.5f ? -1.0f : 1.0f;
  for (float at = 12.0f; at < route.length() - 6.0f; at += 28.0f) {
    float offset = lampSide * (route.HalfWidthAt(at) + kWallOuter + kVergeWidth + 0.6f);
    Vector3 p = route.ToWorld(at, offset);
    // A lamp post stands closer than other things: it is thin and leans over the verge.
    RoutePoint nearest = route.Project(p);
    Vector3 centre = route.ToWorld(nearest.at, 0);
    float clear = std::hypot(p.x - centre.x, p.z - centre.z) - route.HalfWidthAt(nearest.at);
    if (clear < kWallOuter + kVergeWidth || std::fabs(nearest.at - at) > 1.0f) continue;
    RoutePose pose = route.PoseAt(at);
    LampPost(*items, p, pose.heading + (lampSide > 0 ? 180.0f : 0.0f) + 90.0f, look);
    placed.spots.push_back({p, 0.5f});
  }

  // A fence or two along straight stretches of the side without lamps.
  int fences = 1 + static_cast<int>(draw.Next() % 2);
  for (int f = 0; f < fences; ++f) {
    float from = draw.Range(5.0f, std::max(6.0f, route.length() - 40.0f));
    float to = std::min(from + draw.Range(18.0f, 36.0f), route.length());
    float offset = -lampSide * (route.HalfWidthAt(from) + kClearOfRoad + 0.5f);
    bool clear = true;
    for (float at = from; at <= to && clear; at += 3.0f) clear = fits(route.ToWorld(at, offset), 0.2f);
    if (!clear) continue;
    Fence(*items, route, from, to, offset);
    for (float at = from; at <= to; at += 3.0f) placed.spots.push_back({route.ToWorld(at, offset), 0.5f});
  }

  // Trees near the road, buildings further back, both sides.
  for (float at = -10.0f; at < route.length() + 10.0f; at += draw.Range(6.0f, 11.0f)) {
    for (float side : {-1.0f, 1.0f}) {
      float roll = draw.Unit();
      float edge = route.HalfWidthAt(std::clamp(at, 0.0f, route.length())) + kClearOfRoad;
      if (roll < 0.22f) {
        Vector3 size{draw.Range(7, 13), draw.Range(5, 12), draw.Range(7, 12)};
        float radius = std::hypot(size.x, size.z) * 0.5f;
        float offset = side * (edge + draw.Range(4.0f, 14.0f) + radius);
        Vector3 p = route.ToWorld(std::clamp(at, 0.0f, route.length()), offset);
        if (!fits(p, radius)) continue;
        Building(*items, p, route.PoseAt(std::clamp(at, 0.0f, route.length())).heading, size, draw);
        placed.spots.push_back({p, radius});
      } else if (roll < 0.8f) {
        float offset = side * (edge + draw.Range(1.5f, 16.0f));
        Vector3 p = route.ToWorld(std::clamp(at, 0.0f, route.length()), offset);
        if (!fits(p, 1.8f)) continue;
        Tree(*items, p, draw);
        placed.spots.push_back({p, 1.8f});
      }
    }
  }
}

}  // namespace

uint64_t ScenerySeed(const LevelData& level) {
  return 0x5CE9E0ull * 1000003ull + static_cast<uint64_t>(level.mode) * 1000ull + static_cast<uint64_t>(level.number);
}

GameObject* BuildRoadsideScenery(GameObject& root, uint64_t seed, float spawnAt, const Route& route, LevelLook look) {
  GameObject* scenery = Child(root, "Scenery", {}, 0, {1, 1, 1});
  BuildGround(*scenery, route, look);
  BuildVerges(*scenery, route);
  BuildStartGate(*scenery, spawnAt, route);
  PlaceItems(*scenery, seed, route, look);
  return scenery;
}

void RoadsideScenery::Start() {
  auto* info = gameObject()->GetComponent<LevelRoute>();
  if (!info || gameObject()->transform()->Find("Scenery")) return;
  BuildRoadsideScenery(*gameObject(), seed, info->spawnAt, info->route, info->look);
}

}  // namespace busway
