/*
 * Turns one LevelData into a tree of game objects: road, walls, hurdles, barriers, finish or
 * parking bay, stops, spawn point and intro camera. BuildLevelTree does the work for both
 * BuildLevelTemplate, which goes through the template cache, and BuildLevel, which builds into a
 * scene. The builders read positions from one Route, as a distance along it and an offset across
 * it, and share one Materials set passed down by reference. Group nodes such as "Road" and
 * "Hurdles" are left where they are created, so route coordinates serve as local positions beneath
 * them. PlaceOnSpawn later finds the spawn point by its name.
 */
#include "game/content/level_builder.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/content/bus_stop.h"
#include "game/content/level_atmosphere.h"
#include "game/content/level_dressing.h"
#include "game/content/level_goals.h"
#include "game/content/level_route.h"
#include "game/content/parking_bay.h"
#include "game/content/roadside_scenery.h"
#include "game/content/route.h"

namespace busway {
namespace {

constexpr float kWallThickness = 0.6f;
constexpr float kWallHeight = 1.0f;
constexpr float kSegment = 4.0f;         // longest wall or road block along a turn
constexpr float kApron = 12.0f;          // road behind the start, for the chase camera's sake

// MakeMaterials fills this by position, not by name, so a field added or moved here needs the same
// change in its initialiser list.
struct Materials {
  std::shared_ptr<Material> road, line, wall, cone, barrel, finish, barrier;
  std::shared_ptr<Material> stripe, concrete, crate, crateBand, rod, rodBand;
  std::shared_ptr<Material> containers[4];
  std::shared_ptr<Material> stopBay, bayLine, parkingBay, shelter, shelterGlass, passengers[3];
};

// The road of each look: asphalt, the port's paler concrete, dusk, and a
// dark wet sheen.
Color RoadColour(LevelLook look) {
  // Day has no case of its own: it takes the default asphalt, as does any value not listed.
  switch (look) {
    case LevelLook::Port: return Color(0.36f, 0.36f, 0.35f);
    case LevelLook::Evening: return Color(0.18f, 0.18f, 0.21f);
    case LevelLook::Wet: return Color(0.13f, 0.14f, 0.17f);
    default: return Color(0.22f, 0.22f, 0.24f);
  }
}

// The look changes the road colour alone; walls, props and paint keep the same colours on every
// level.
Materials MakeMaterials(LevelLook look = LevelLook::Day) {
  auto make = [](const char* name, Color c) { return std::make_shared<Material>(name, c); };
  return {make("Road", RoadColour(look)), make("RoadLine", Color(0.95f, 0.85f, 0.2f)),
          make("Wall", Color(0.85f, 0.85f, 0.8f)),  make("Cone", Color(1.0f, 0.45f, 0.0f)),
          make("Barrel", Color(0.1f, 0.35f, 0.8f)), make("Finish", Color(1, 1, 1)),
          make("Barrier", Color(0.8f, 0.1f, 0.1f)), make("Stripe", Color(0.97f, 0.97f, 0.95f)),
          make("Concrete", Color(0.62f, 0.62f, 0.6f)), make("Crate", Color(0.6f, 0.42f, 0.2f)),
          make("CrateBand", Color(0.38f, 0.25f, 0.1f)), make("Rod", Color(0.95f, 0.8f, 0.1f)),
          make("RodBand", Color(0.08f, 0.08f, 0.08f)),
          {make("ContainerRed", Color(0.7f, 0.18f, 0.12f)), make("ContainerBlue", Color(0.15f, 0.3f, 0.6f)),
           make("ContainerGreen", Color(0.2f, 0.5f, 0.3f)), make("ContainerGrey", Color(0.5f, 0.52f, 0.55f))},
          make("StopBay", Color(0.85f, 0.62f, 0.1f)), make("BayLine", Color(0.97f, 0.97f, 0.95f)),
          make("ParkingBay", Color(0.2f, 0.42f, 0.78f)), make("Shelter", Color(0.18f, 0.42f, 0.3f)),
          make("ShelterGlass", Color(0.55f, 0.7f, 0.78f)),
          {make("PassengerRed", Color(0.8f, 0.22f, 0.2f)), make("PassengerTeal", Color(0.15f, 0.6f, 0.6f)),
           make("PassengerPurple", Color(0.5f, 0.3f, 0.7f))}};
}

// For pieces and props built one at a time (the track generator's pieces),
// which would otherwise each make a set of their own.
const Materials& SharedMaterials() {
  // Made on the first call and kept for the rest of the run. It takes the default look, so pieces
  // built through it have the day asphalt whatever level they end up in.
  static const Materials materials = MakeMaterials();
  return materials;
}

GameObject* Child(GameObject& parent, const std::string& name) {
  return GameObject::Create(name, parent);
}

// Position, heading and scale are all relative to the parent. Only the turn about the vertical
// axis is set, so whatever is placed this way stands level.
void Place(GameObject& o, const Vector3& position, float heading, const Vector3& scale) {
  o.transform()->set_localPosition(position);
  o.transform()->set_localEulerAngles({0, heading, 0});
  o.transform()->set_localScale(scale);
}

void AddRenderer(GameObject& o, PrimitiveType shape, const std::shared_ptr<Material>& material) {
  o.AddComponent<MeshRenderer>(shape, material);
}

// A box on the route: `length` along it centred at `at`, `width` across it at
// `offset`; its collider is the unit box scaled with it.
GameObject* RouteBox(GameObject& parent, const std::string& name, const Route& route, float at, float offset,
                     float length, float width, float height, const std::shared_ptr<Material>& material) {
  GameObject* o = Child(parent, name);
  RoutePose pose = route.PoseAt(at);
  // Raising the centre by half the height rests the box on the route: a wall 1 m high is centred
  // at 0.5 m. The scale is in the box's own axes, x across the road, y up and z along it, which is
  // why width comes first and length last.
  Place(*o, pose.position + pose.right() * offset + Vector3{0, height * 0.5f, 0}, pose.heading,
        {width, height, length});
  AddRenderer(*o, PrimitiveType::Box, material);
  return o;
}

// Splits [from, to) into blocks no longer than kSegment.
template <class F>
void Blocks(float from, float to, F&& f) {
  // Rounding up keeps each block within kSegment, and the floor of one means even a very short
  // stretch gets a block. A stretch of 10 m gives ceil(2.5) = 3 blocks of 3.33 m, centred 1.67, 5
  // and 8.33 m from its start.
  int n = std::max(1, static_cast<int>(std::ceil((to - from) / kSegment)));
  float step = (to - from) / n;
  for (int i = 0; i < n; ++i) f(from + step * (i + 0.5f), step);
}

// Shipping containers stacked beside the road, outside its walls.
void BuildContainers(GameObject& holder, const Route& route, float start, float end, float half, const Materials& m) {
  // The loop places a pair only if its far end still fits in the piece. On 20 m the centres fall
  // at 3.8 and 10.6 m; the next, at 17.4 m, would reach 20.4 m and is dropped. Across the road the
  // box starts 0.4 m beyond the wall's outer face. The counter n runs on over both sides, so the
  // four colours follow each other left, right, left, right.
  constexpr float kLength = 6.0f, kWidth = 2.4f, kHeight = 2.6f, kGap = 0.8f;
  int n = 0;
  for (float at = start + kLength * 0.5f + kGap; at + kLength * 0.5f <= end; at += kLength + kGap) {
    for (float side : {-1.0f, 1.0f}) {
      GameObject* box = RouteBox(holder, "Container", route, at, side * (half + kWallThickness + 0.4f + kWidth * 0.5f),
                                 kLength, kWidth, kHeight, m.containers[n++ % 4]);
      box->set_tag("Barrier");
      box->AddComponent<BoxCollider>();
    }
  }
}

void BuildPiece(GameObject& road, const Route& route, int index, const Materials& m) {
  const PieceData& piece = route.Piece(index);
  // The name buffer is fixed, so a long piece name is cut short, not overrun. Numbers in names
  // start at 1 while the index starts at 0.
  char name[48];
  std::snprintf(name, sizeof name, "Piece%02d %s", index + 1, piece.name.c_str());
  GameObject* holder = Child(road, name);
  float start = route.PieceStart(index), end = start + piece.length;
  float half = piece.width * 0.5f;
  bool turn = piece.curve != 0.0f;
  // On a turn a block is stretched by the ratio of the outer wall face's radius to the centre
  // line's. With a 90 degree curve over 20 m and a road 8 m wide, that is 1 + 4.6 * 1.571 / 20 =
  // 1.36, so a 4 m step becomes a block of about 5.4 m. The curve is the whole piece's angle in
  // degrees, its sign giving only the direction.
  auto surfaceAndWalls = [&](float at, float step) {
    // Turn blocks overlap a little so no gap opens on the outside of the bend.
    float along = turn ? step * (1.0f + (half + kWallThickness) * std::fabs(piece.curve) * Mathf::Deg2Rad / piece.length) : step;
    // The surface is for show and has no collider; only the walls get one. Its top lies at 0.02 m,
    // and the paint laid on it elsewhere is kept higher so that it is not hidden.
    RouteBox(*holder, "Surface", route, at, 0.0f, along, piece.width, 0.02f, m.road);
    for (float side : {-1.0f, 1.0f}) {
      GameObject* wall = RouteBox(*holder, side < 0 ? "WallLeft" : "WallRight", route, at,
                                  side * (half + kWallThickness * 0.5f), along, kWallThickness, kWallHeight, m.wall);
      wall->set_tag("Barrier");
      wall->AddComponent<BoxCollider>();
    }
  };
  // A straight is one block of road and one wall a side: the templates of
  // every level stay in memory all game, and the window draws fewer pieces.
  if (turn) Blocks(start, end, surfaceAndWalls);
  else surfaceAndWalls((start + end) * 0.5f, end - start);
  // The line is cut into blocks even on a straight, because each dash covers half its block: a 4 m
  // step gives 2 m of paint and 2 m of gap. At 0.03 m high it shows above the 0.02 m surface.
  Blocks(start, end, [&](float at, float step) {
    RouteBox(*holder, "CentreLine", route, at, 0.0f, step * 0.5f, 0.15f, 0.03f, m.line);
  });
  if (piece.type == PieceType::Container) BuildContainers(*holder, route, start, end, half, m);
}

// A part of a prop, in the prop's own (scaled) space.
void Part(GameObject& prop, const char* name, PrimitiveType shape, const Vector3& position, const Vector3& scale,
          const std::shared_ptr<Material>& material) {
  // The part is a child of the scaled prop, so its position and size are fractions of the prop's
  // size, not metres.
  GameObject* o = Child(prop, name);
  Place(*o, position, 0.0f, scale);
  AddRenderer(*o, shape, material);
}

// Declared here because BuildHurdles needs it before its definition, further down.
GameObject* BuildProp(GameObject& parent, HurdleKind kind, bool visible, const Materials& m);

// BuildProp makes each prop at the holder's origin, already raised by half its height. This then
// moves it along and across the route but keeps that y, so the prop still stands on the ground.
// The running number is shared by all kinds and added to the prop's own name, as in "Cone01",
// "Barrier1_02".
void BuildHurdles(GameObject& root, const LevelData& level, const Route& route, const Materials& m) {
  GameObject* hurdles = Child(root, "Hurdles");
  int n = 0;
  for (const HurdleData& h : level.hurdles) {
    char name[32];
    std::snprintf(name, sizeof name, "%02d", ++n);
    GameObject* o = BuildProp(*hurdles, h.kind, h.visible, m);
    o->set_name(o->name() + name);
    RoutePose pose = route.PoseAt(h.at);
    Vector3 p = route.ToWorld(h.at, h.offset);
    o->transform()->set_localPosition({p.x, o->transform()->localPosition().y, p.z});
    o->transform()->set_localEulerAngles({0, pose.heading, 0});
  }
}

// The road surface and side walls behind the start, straight back.
void BuildApron(GameObject& parent, const Route& route, const Materials& m) {
  // The route begins at 0, so the apron is laid by stepping back from the pose there, not by
  // asking for a pose at a negative distance. Its centre is 6 m behind the start, and its surface
  // and walls have the same width and height as the first piece's, so the two join without a step.
  RoutePose start = route.PoseAt(0.0f);
  const PieceData& first = route.Piece(0);
  float half = first.width * 0.5f;
  Vector3 centre = start.position - start.forward() * (kApron * 0.5f);
  GameObject* surface = Child(parent, "ApronSurface");
  Place(*surface, centre + Vector3{0, 0.01f, 0}, start.heading, {first.width, 0.02f, kApron});
  AddRenderer(*surface, PrimitiveType::Box, m.road);
  for (float side : {-1.0f, 1.0f}) {
    GameObject* wall = Child(parent, side < 0 ? "ApronWallLeft" : "ApronWallRight");
    Place(*wall, centre + start.right() * (side * (half + kWallThickness * 0.5f)) + Vector3{0, kWallHeight * 0.5f, 0},
          start.heading, {kWallThickness, kWallHeight, kApron});
    AddRenderer(*wall, PrimitiveType::Box, m.wall);
    wall->set_tag("Barrier");
    wall->AddComponent<BoxCollider>();
  }
}

// Extra blocks come from the level's data; the apron and the two end walls are added on every
// level. The end walls take their widths from the first and last pieces, so the route needs at
// least one piece.
void BuildBarriers(GameObject& root, const LevelData& level, const Route& route, float end, const Materials& m) {
  GameObject* barriers = Child(root, "Barriers");
  int n = 0;
  char name[32];
  for (const BarrierData& b : level.barriers) {
    std::snprintf(name, sizeof name, "Barrier%02d", ++n);
    GameObject* o = RouteBox(*barriers, name, route, b.at, b.offset, b.length, b.width, 1.2f, m.barrier);
    o->set_tag("Barrier");
    o->AddComponent<BoxCollider>();
  }
  // The road is closed at both ends, so nothing leaves it but through the finish.
  // Behind the start it runs on a few metres, so the chase camera behind a
  // vehicle on the spawn point looks down the road, not over the end wall.
  float startWidth = route.Piece(0).width + 2 * kWallThickness;
  // Two wall thicknesses are added so that the end wall also covers the ends of both side walls
  // and leaves no gap at the corners.
  float endWidth = route.Piece(route.pieceCount() - 1).width + 2 * kWallThickness;
  BuildApron(*barriers, route, m);
  for (auto [at, width, label] : {std::tuple{-kApron - kWallThickness * 0.5f, startWidth, "StartWall"},
                                  std::tuple{end + kWallThickness * 0.5f, endWidth, "EndWall"}}) {
    // The sign of `at` tells the two walls apart. The start wall is placed back from the pose at 0
    // by -12.3 m, which puts its inner face at the apron's end, 12 m behind the start. The end
    // wall is moved on by half its thickness, so its inner face meets the end of the road.
    RoutePose pose = route.PoseAt(at < 0 ? 0.0f : end);
    GameObject* o = Child(*barriers, label);
    Place(*o, pose.position + pose.forward() * (at < 0 ? at : kWallThickness * 0.5f) + Vector3{0, 0.6f, 0},
          pose.heading, {width, 1.2f, kWallThickness});
    // The start wall closes the road behind the vehicle like the side walls;
    // the red is for the finish end.
    AddRenderer(*o, PrimitiveType::Box, at < 0 ? m.wall : m.barrier);
    // The same tag and collider as the side walls, so both ends count as barriers too.
    o->set_tag("Barrier");
    o->AddComponent<BoxCollider>();
  }
}

void BuildFinish(GameObject& root, const Route& route, float centre, const Materials& m) {
  GameObject* finish = Child(root, "FinishLine");
  finish->set_tag("FinishLine");
  RoutePose pose = route.PoseAt(centre);
  float width = route.HalfWidthAt(centre) * 2.0f;
  // The node itself is scaled to the road's width, 3 m of height and the finish depth, so its unit
  // box collider becomes a trigger over the whole road.
  Place(*finish, pose.position + Vector3{0, 1.5f, 0}, pose.heading, {width, 3.0f, kFinishDepth});
  finish->AddComponent<BoxCollider>()->set_isTrigger(true);
  GameObject* banner = Child(*finish, "Banner");
  // These numbers are in the scaled space of the finish. The y of -0.49 is -1.47 m, which from the
  // centre at 1.5 m leaves the strip 0.03 m above the ground, and its thickness is 0.01 * 3 = 0.03
  // m. It therefore lies flat over the road surface and spans the full trigger.
  Place(*banner, {0, -0.49f, 0}, 0, {1, 0.01f, 1});
  AddRenderer(*banner, PrimitiveType::Box, m.finish);
}

// A painted rectangle on the road with a white line round it, in the frame of
// `parent` (which stands on the road's centre line at the bay's middle).
void PaintBay(GameObject& parent, float across, float length, float width, const std::shared_ptr<Material>& paint,
              const Materials& m) {
  // The sizes are metres only while `parent` has a scale of 1, which both callers give it. The
  // fill is centred at 0.025 m and the lines at 0.03 m, so the lines show over the fill.
  GameObject* fill = Child(parent, "BayPaint");
  Place(*fill, {across, 0.025f, 0}, 0, {width, 0.01f, length});
  AddRenderer(*fill, PrimitiveType::Box, paint);
  constexpr float kLine = 0.15f;
  for (float side : {-1.0f, 1.0f}) {
    GameObject* edge = Child(parent, "BayLine");
    // Moving each line in by half its own width keeps its outer edge on the bay's edge: a 3 m bay
    // has its side lines centred 1.425 m from the middle. The end lines are set the same way.
    Place(*edge, {across + side * (width - kLine) * 0.5f, 0.03f, 0}, 0, {kLine, 0.01f, length});
    AddRenderer(*edge, PrimitiveType::Box, m.bayLine);
    GameObject* end = Child(parent, "BayLine");
    Place(*end, {across, 0.03f, side * (length - kLine) * 0.5f}, 0, {width, 0.01f, kLine});
    AddRenderer(*end, PrimitiveType::Box, m.bayLine);
  }
}

// The shelter beyond the wall at `outside` metres across, a sign at the
// bay's start, and the passengers waiting in front of the shelter.
void BuildShelter(GameObject& stop, float outside, float length, int passengers, const Materials& m) {
  // Side is the direction away from the road. Adding side * x moves a part farther out, as with
  // the back panel and posts; subtracting it moves a part toward the road, as with the sign and
  // the passengers.
  float side = outside > 0 ? 1.0f : -1.0f;
  auto part = [&](const char* name, Vector3 at, Vector3 size, const std::shared_ptr<Material>& material) {
    GameObject* o = Child(stop, name);
    Place(*o, at, 0, size);
    AddRenderer(*o, PrimitiveType::Box, material);
  };
  part("ShelterRoof", {outside, 2.6f, 0}, {1.9f, 0.12f, 4.0f}, m.shelter);
  part("ShelterBack", {outside + side * 0.85f, 1.35f, 0}, {0.08f, 2.4f, 3.8f}, m.shelterGlass);
  for (float z : {-1.9f, 1.9f}) part("ShelterPost", {outside + side * 0.85f, 1.3f, z}, {0.12f, 2.6f, 0.12f}, m.shelter);
  // Local z runs along the route, so minus half the bay's length is the end a vehicle reaches
  // first.
  part("StopSignPost", {outside - side * 0.6f, 1.4f, -length * 0.5f}, {0.1f, 2.8f, 0.1f}, m.wall);
  part("StopSign", {outside - side * 0.6f, 2.7f, -length * 0.5f}, {0.08f, 0.7f, 0.7f}, m.stopBay);
  for (int i = 0; i < passengers; ++i) {
    char name[24];
    std::snprintf(name, sizeof name, "Passenger%02d", i + 1);
    GameObject* figure = Child(stop, name);
    // Four passengers stand at z of -1.2, -0.4, 0.4 and 1.2, centred on the shelter; fewer fill
    // the row from its near end. Each figure is a node of scale 1 holding body and head, so it can
    // be moved as one. Nothing here gives it a collider.
    Place(*figure, {outside - side * 0.95f, 0, -1.2f + 0.8f * i}, 0, {1, 1, 1});
    GameObject* body = Child(*figure, "Body");
    Place(*body, {0, 0.65f, 0}, 0, {0.45f, 1.3f, 0.35f});
    AddRenderer(*body, PrimitiveType::Cylinder, m.passengers[i % 3]);
    GameObject* head = Child(*figure, "Head");
    Place(*head, {0, 1.5f, 0}, 0, {0.3f, 0.3f, 0.3f});
    AddRenderer(*head, PrimitiveType::Sphere, m.shelterGlass);
  }
}

// How many wait at a level's stop: two to four, the same on every run.
int WaitingAt(const LevelData& level, size_t stop) {
  // Worked out from the level's number, with no random source: level 5 gets 2 + 35 % 3 = 4, level
  // 6 gets 2 + 42 % 3 = 2.
  return 2 + static_cast<int>((static_cast<size_t>(level.number) * 7 + stop * 3) % 3);
}

void BuildStops(GameObject& root, const LevelData& level, const Route& route, const Materials& m) {
  // Without stops the root has no "Stops" child at all, so code that looks for it must expect to
  // find nothing.
  if (level.stops.empty()) return;
  GameObject* stops = Child(root, "Stops");
  int n = 0;
  for (const StopData& data : level.stops) {
    RouteArea area = StopArea(data, route);
    char name[24];
    std::snprintf(name, sizeof name, "BusStop%02d", ++n);
    GameObject* o = Child(*stops, name);
    o->set_tag("BusStop");
    RoutePose pose = route.PoseAt(area.middleAt());
    // The node stands on the centre line at the bay's middle with a scale of 1, so the trigger,
    // paint and shelter below are all given in metres from there, x across and z along.
    Place(*o, pose.position, pose.heading, {1, 1, 1});
    // The trigger runs from just before the bay to a vehicle's length past
    // it, across the whole road: whoever passes the stop goes through it.
    constexpr float kBefore = 1.0f, kPast = 14.0f;
    auto* trigger = o->AddComponent<BoxCollider>();
    trigger->set_isTrigger(true);
    // The trigger is 15 m longer than the bay and its centre is moved 6.5 m forward. For half a
    // bay length h it therefore runs from -h - 1 to h + 14. Changing kBefore or kPast keeps centre
    // and size in step.
    trigger->set_center({0, 1.5f, (kPast - kBefore) * 0.5f});
    trigger->set_size({route.HalfWidthAt(area.middleAt()) * 2.0f, 3.0f, kStopBayLength + kBefore + kPast});
    auto* stop = o->AddComponent<BusStop>();
    stop->area = area;
    stop->side = data.side;
    // n was already raised for the name, so n - 1 is the stop's index from 0. The same count is
    // used below for the figures, so the component and the scene agree.
    stop->passengers = WaitingAt(level, static_cast<size_t>(n - 1));
    PaintBay(*o, area.middleOffset(), kStopBayLength, kStopBayWidth, m.stopBay, m);
    float sign = data.side == StopSide::Right ? 1.0f : -1.0f;
    // Half the road, the wall, then 1.4 m more to the shelter's middle. The passengers stand 0.95
    // m nearer the road than that, which still leaves them 0.45 m beyond the wall.
    float outside = sign * (route.HalfWidthAt(area.middleAt()) + kWallThickness + 1.4f);
    BuildShelter(*o, outside, kStopBayLength, stop->passengers, m);
  }
}

void BuildParkingBay(GameObject& root, const Route& route, const Materials& m) {
  RouteArea area = ParkingArea(route);
  GameObject* o = Child(root, "ParkingBay");
  o->set_tag("ParkingBay");
  RoutePose pose = route.PoseAt(area.middleAt());
  Place(*o, pose.position, pose.heading, {1, 1, 1});
  auto* trigger = o->AddComponent<BoxCollider>();
  trigger->set_isTrigger(true);
  // The node is on the centre line, so the trigger is moved across to the bay itself. It reaches 1
  // m past the paint on each side and at each end.
  trigger->set_center({area.middleOffset(), 1.5f, 0});
  trigger->set_size({kParkingWidth + 2.0f, 3.0f, kParkingLength + 2.0f});
  o->AddComponent<ParkingBay>()->area = area;
  PaintBay(*o, area.middleOffset(), kParkingLength, kParkingWidth, m.parkingBay, m);
}

void BuildIntro(GameObject& root, const LevelData& level) {
  if (!level.intro) return;
  GameObject* camera = Child(root, "IntroCamera");
  camera->AddComponent<Camera>();
  // The camera starts on the first waypoint. An intro without waypoints still gets a camera, which
  // then keeps the place it was created with.
  if (!level.introWaypoints.empty()) {
    camera->transform()->set_localPosition(level.introWaypoints.front().position);
    camera->transform()->set_localEulerAngles(level.introWaypoints.front().eulerAngles);
  }
  // Left inactive, so the intro view has to be switched on by whoever plays it.
  camera->SetActive(false);
  int n = 0;
  for (const IntroWaypoint& w : level.introWaypoints) {
    // Waypoints hang directly on the root, numbered from 1 without a leading zero; the number in
    // the name carries the order of the path.
    GameObject* point = Child(root, "IntroWaypoint" + std::to_string(++n));
    point->transform()->set_localPosition(w.position);
    point->transform()->set_localEulerAngles(w.eulerAngles);
  }
}

GameObject* BuildProp(GameObject& parent, HurdleKind kind, bool visible, const Materials& m) {
  struct Shape {
    const char* name;
    Vector3 scale;
    PrimitiveType mesh;
    // Points into the Materials set passed in, and is used only during this call.
    const std::shared_ptr<Material>* material;
    float sphere;  // collider radius before scaling; 0: a box collider
  };
  // Sphere radii over the largest scale axis: 0.3 m for a cone, 0.45 m for a
  // barrel, 0.1 m for a rod.
  const Shape kShapes[] = {
      {"Cone", {0.6f, 0.8f, 0.6f}, PrimitiveType::Cone, &m.cone, 0.375f},
      {"Barrel", {0.9f, 1.1f, 0.9f}, PrimitiveType::Cylinder, &m.barrel, 0.41f},
      {"Barrier1_", {1.8f, 1.0f, 0.25f}, PrimitiveType::Box, &m.barrier, 0.0f},
      {"Barrier2_", {1.6f, 0.9f, 0.6f}, PrimitiveType::Box, &m.concrete, 0.0f},
      {"Box", {1.0f, 1.0f, 1.0f}, PrimitiveType::Box, &m.crate, 0.0f},
      {"Rod", {0.2f, 1.2f, 0.2f}, PrimitiveType::Cylinder, &m.rod, 0.1f / 1.2f},
  };
  // The table is indexed by the kind's value, so its rows must stay in the order of HurdleKind.
  const Shape& shape = kShapes[static_cast<int>(kind)];
  GameObject* o = Child(parent, shape.name);
  o->set_tag("Hurdle");
  // Half the height lifts the prop onto the ground. A sphere collider shares that centre and so
  // covers only the middle of the prop: for the 0.8 m cone it spans from 0.1 to 0.7 m.
  Place(*o, {0, shape.scale.y * 0.5f, 0}, 0.0f, shape.scale);
  if (shape.sphere > 0.0f) o->AddComponent<SphereCollider>()->set_radius(shape.sphere);
  else o->AddComponent<BoxCollider>();
  // An invisible hurdle leaves here with its tag and collider but nothing to draw; the parts added
  // below are only for show.
  if (!visible) return o;
  AddRenderer(*o, shape.mesh, *shape.material);
  switch (kind) {
    case HurdleKind::Barrier1:  // a red board with white stripes
      // Scales just over 1 make the stripes stand out of the board, by 5 mm at front and back, so
      // the two faces do not coincide. The bands below use the same trick.
      for (float x : {-0.3f, 0.0f, 0.3f}) Part(*o, "Stripe", PrimitiveType::Box, {x, 0, 0}, {0.1f, 1.02f, 1.04f}, m.stripe);
      break;
    case HurdleKind::Barrier2:  // a concrete block with a narrower top
      // 0.6 of the 0.9 m height puts the top's centre at 0.99 m, and it is 0.18 m thick, so it
      // rests exactly on the block. The collider ends at the block, 0.9 m up.
      Part(*o, "Top", PrimitiveType::Box, {0, 0.6f, 0}, {0.96f, 0.2f, 0.55f}, m.concrete);
      break;
    case HurdleKind::Box:
      Part(*o, "Band", PrimitiveType::Box, {0, 0, 0}, {1.02f, 0.15f, 1.02f}, m.crateBand);
      break;
    case HurdleKind::Rod:
      Part(*o, "Band", PrimitiveType::Cylinder, {0, 0.3f, 0}, {1.05f, 0.12f, 1.05f}, m.rodBand);
      break;
    default: break;
  }
  return o;
}

}  // namespace

GameObject* BuildHurdleProp(GameObject& parent, HurdleKind kind, bool visible) {
  return BuildProp(parent, kind, visible, SharedMaterials());
}

void BuildRoadPiece(GameObject& parent, const Route& route, int index) { BuildPiece(parent, route, index, SharedMaterials()); }

std::string LevelTemplateKey(const LevelData& level) {
  // Indexed by the mode's value, so the order must follow GameMode. The key holds only mode and
  // number: two levels that agree in both share one cached template, whatever else differs.
  static constexpr const char* kNames[] = {"Classic", "Pro", "Reverse"};
  char key[48];
  std::snprintf(key, sizeof key, "Level %s %02d", kNames[static_cast<int>(level.mode)], level.number);
  return key;
}

namespace {

// The children are made in the order the header lists, so keep it when adding a step. The
// decorator comes last and finds the tree complete, with LevelRoute filled in.
void BuildLevelTree(GameObject& root, const LevelData& level, const LevelDecorator& decorate) {
  Materials m = MakeMaterials(level.look);
  Route route(level.route);
  float finishCentre = route.length() - kFinishFromEnd;
  auto* info = root.AddComponent<LevelRoute>();
  info->route = route;
  info->mode = level.mode;
  info->number = level.number;
  info->duration = level.duration;
  info->spawnAt = level.spawnAt;
  info->look = level.look;
  info->finish = level.finish;
  info->finishAt = FinishAt(level.finish, route);

  GameObject* road = Child(root, "Road");
  for (int i = 0; i < route.pieceCount(); ++i) BuildPiece(*road, route, i, m);
  BuildHurdles(root, level, route, m);
  BuildBarriers(root, level, route, route.length(), m);
  // A level has either a parking bay or a finish line, never both.
  if (level.finish == FinishKind::Bay) BuildParkingBay(root, route, m);
  else BuildFinish(root, route, finishCentre, m);
  BuildStops(root, level, route, m);
  GameObject* spawn = Child(root, "SpawnPoint");
  RoutePose pose = route.PoseAt(level.spawnAt);
  spawn->transform()->set_localPosition(pose.position);
  spawn->transform()->set_localEulerAngles({0, pose.heading, 0});
  BuildIntro(root, level);
  DressLevel(root, level, route);
  root.AddComponent<RoadsideScenery>()->seed = ScenerySeed(level);
  // The look must be set before the component's Start runs, since Start reads it to choose the
  // light and the grip.
  root.AddComponent<LevelAtmosphere>()->look = level.look;
  if (decorate) decorate(root, level);
}

}  // namespace

GameObject* BuildLevelTemplate(const LevelData& level, const LevelDecorator& decorate) {
  // The lambda runs only when the key has no template yet, so the decorator of a later call for
  // the same level has no effect.
  return Templates::Get(LevelTemplateKey(level),
                        [&](GameObject& root) { BuildLevelTree(root, level, decorate); });
}

// Passes an empty decorator, so a level built this way has only the components added in this file
// and by DressLevel.
GameObject* BuildLevel(const LevelData& level, Scene* scene) {
  return GameObject::Build(LevelTemplateKey(level), scene,
                           [&](GameObject& root) { BuildLevelTree(root, level, {}); });
}

void PlaceOnSpawn(GameObject& vehicle, const GameObject& levelRoot, GameMode mode) {
  // Without a spawn point the vehicle stays where it is.
  Transform* spawn = levelRoot.transform()->Find("SpawnPoint");
  if (!spawn) return;
  Quaternion rotation = spawn->rotation();
  // Turned round about its own vertical axis: a Reverse level is driven backwards.
  if (mode == GameMode::Reverse) rotation = rotation * Quaternion(0, -1, 0, 0);
  // Uses the spawn point's world pose, so it also holds when the level's root has been moved or
  // turned.
  vehicle.transform()->SetPositionAndRotation(spawn->position(), rotation);
}

}  // namespace busway
