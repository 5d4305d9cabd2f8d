/*
 * Turns JSON text into checked pieces, levels, vehicles and garage values, or into one error line
 * that names the document, the member's path and the fault. Small accessors check a member's type
 * and range before converting it; the Read functions build values from them and throw ShapeError
 * at the first fault, which Parse catches, stores in the result and logs. Order matters between
 * documents: a level names pieces of a library that must already be loaded, and a garage's prices
 * refer to loaded vehicles. LoadContent keeps that order for patches and levels, then reads the
 * vehicles, and stops at the first file that fails.
 */
#include "game/content/content_loader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/json_input.h"
#include "engine/core/log.h"
#include "game/content/level_goals.h"

namespace busway {
namespace {

using nlohmann::json;

// Thrown inside this file only, caught by the Load functions: a shape fault
// deep in a document ends the load with the member's path.
struct ShapeError {
  // Path from the document's root, such as vehicles[0].view.chase.look, or "(document)" when the
  // root itself is not an object.
  std::string member;
  std::string what;
};

// An empty parent stands for the root, so a top-level member gets no leading dot: "" and "route"
// give route, "stops[1]" and "at" give stops[1].at.
std::string Join(const std::string& parent, const std::string& child) {
  return parent.empty() ? child : parent + "." + child;
}
// Counts from 0 as the array does, so the third entry of route is reported as route[2].
std::string Index(const std::string& parent, size_t i) { return parent + "[" + std::to_string(i) + "]"; }

// The article is part of the text because callers put it straight after "got ".
const char* TypeName(const json& j) {
  if (j.is_null()) return "null";
  if (j.is_boolean()) return "a boolean";
  if (j.is_number()) return "a number";
  if (j.is_string()) return "a string";
  if (j.is_array()) return "an array";
  return "an object";
}

// The reference points into the parsed document, which Parse keeps alive until the reader returns.
// The object check comes first because find on any other type just reports nothing found, and the
// error would say "missing" instead of naming the wrong type.
const json& Member(const json& object, const std::string& path, const char* key) {
  if (!object.is_object()) throw ShapeError{path.empty() ? "(document)" : path, std::string("expected an object, got ") + TypeName(object)};
  auto it = object.find(key);
  if (it == object.end()) throw ShapeError{Join(path, key), "missing"};
  return *it;
}

// %g keeps six significant digits and drops trailing zeros, so messages read 0.35 rather than
// 0.350000, and a million reads 1e+06.
std::string Text(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// The size is tested on the double, before it is narrowed to float. The test is written as "not at
// most" so that a NaN, which fails every comparison, would be refused as well.
float Number(const json& j, const std::string& path) {
  if (!j.is_number()) throw ShapeError{path, std::string("expected a number, got ") + TypeName(j)};
  double v = j.get<double>();
  // Content sizes are metres, seconds and kilograms: a million is past any of them
  // and still exact as a float.
  if (!(std::fabs(v) <= ContentLimits::kMaxMagnitude)) {
    throw ShapeError{path, "expected a number of at most " + Text(ContentLimits::kMaxMagnitude) + ", got " + Text(v)};
  }
  return static_cast<float>(v);
}
float Number(const json& object, const std::string& path, const char* key) {
  return Number(Member(object, path, key), Join(path, key));
}
// Zero is refused too. The test is on the float, so a value too small for one, such as 1e-60, has
// already become 0 and is refused.
float Positive(const json& object, const std::string& path, const char* key) {
  float v = Number(object, path, key);
  if (v <= 0.0f) throw ShapeError{Join(path, key), "expected a positive number, got " + Text(v)};
  return v;
}
// Both ends are allowed values.
float Bounded(const json& object, const std::string& path, const char* key, float low, float high) {
  float v = Number(object, path, key);
  if (v < low || v > high) {
    throw ShapeError{Join(path, key), "expected " + Text(low) + " to " + Text(high) + ", got " + Text(v)};
  }
  return v;
}
// Both ends are allowed. `high` must not be negative, since it is cast to uint64_t for the first
// comparison.
int Integer(const json& object, const std::string& path, const char* key, int low, int high) {
  const json& j = Member(object, path, key);
  // A number written with a fraction or exponent is stored as floating point, so 3.0 is refused
  // here even though its value is whole.
  if (!j.is_number_integer()) throw ShapeError{Join(path, key), std::string("expected an integer, got ") + TypeName(j)};
  // The unsigned comparison has to come first: a value above the int64_t range would wrap when
  // read as signed, 18446744073709551615 becoming -1. After it, the signed reads are exact.
  if ((j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(high)) || j.get<int64_t>() < low ||
      j.get<int64_t>() > high) {
    throw ShapeError{Join(path, key), "expected a whole number from " + std::to_string(low) + " to " +
                                          std::to_string(high) + ", got " + j.dump()};
  }
  return j.get<int>();
}
// The fallback is for an absent member only; one that is present but null, or a number such as 0,
// is a fault.
bool Boolean(const json& object, const std::string& path, const char* key, bool fallback) {
  if (!object.contains(key)) return fallback;
  const json& j = object.at(key);
  if (!j.is_boolean()) throw ShapeError{Join(path, key), std::string("expected a boolean, got ") + TypeName(j)};
  return j.get<bool>();
}
std::string String(const json& object, const std::string& path, const char* key) {
  const json& j = Member(object, path, key);
  if (!j.is_string()) throw ShapeError{Join(path, key), std::string("expected a string, got ") + TypeName(j)};
  return j.get<std::string>();
}
// The count is checked before any entry is read, so an oversized list fails without its entries
// being visited. The reference lives as long as the document.
const json& Array(const json& object, const std::string& path, const char* key, size_t most) {
  const json& j = Member(object, path, key);
  if (!j.is_array()) throw ShapeError{Join(path, key), std::string("expected an array, got ") + TypeName(j)};
  if (j.size() > most) {
    throw ShapeError{Join(path, key), std::to_string(j.size()) + " entries, more than the " + std::to_string(most) +
                                          " a file may hold"};
  }
  return j;
}
Vector3 Vec3(const json& object, const std::string& path, const char* key) {
  // SIZE_MAX switches off Array's own cap, because the exact count is tested next with a message
  // that fits a vector better.
  const json& j = Array(object, path, key, SIZE_MAX);
  std::string p = Join(path, key);
  if (j.size() != 3) throw ShapeError{p, "expected 3 numbers, got " + std::to_string(j.size())};
  return {Number(j[0], Index(p, 0)), Number(j[1], Index(p, 1)), Number(j[2], Index(p, 2))};
}

// Reads a whole JSON document; on failure fills `error` with the reason.
bool ReadDocument(const std::string& path, std::string& text, std::string& error) {
  std::string why;
  // Missing and Refused differ in wording alone: both put the path in front and return false, and
  // the caller logs the message.
  switch (ReadInputFile(path, ContentLimits::kMaxFileBytes, text, &why)) {
    case FileRead::Ok: return true;
    case FileRead::Missing: error = path + ": cannot open the file (" + why + ")"; return false;
    case FileRead::Refused: error = path + ": " + why; return false;
  }
  return false;
}

// `read` turns the document into a T and may throw ShapeError. The value is assigned only once
// `read` has returned, so a fault halfway through leaves no half-filled T in the result.
template <class T, class F>
Loaded<T> Parse(std::string_view text, const std::string& name, F&& read) {
  Loaded<T> result;
  json document;
  std::string why;
  // The byte limit is given again although ReadDocument has one, because the public Parse
  // functions pass in text that never came through a file read.
  if (!ParseJson(text, document, &why, JsonLimits{ContentLimits::kMaxFileBytes, ContentLimits::kMaxDepth})) {
    result.error = name + ": not JSON: " + why;
  } else {
    try {
      result.value = read(document);
    } catch (const ShapeError& e) {
      // Gives lines such as "level_03.json: stops[1].side: expected ...", with the document, the
      // member and the fault in that order.
      result.error = name + ": " + e.member + ": " + e.what;
    } catch (const json::exception& e) {
      // The readers check every type before they convert; this is a last guard.
      result.error = name + ": " + e.what();
    }
  }
  if (!result.ok()) Log::Error(result.error);
  return result;
}

// Logs a failed read itself and leaves faults in the text to Parse, so each failure is logged
// once.
template <class T, class F>
Loaded<T> Load(const std::string& path, F&& read) {
  std::string text;
  Loaded<T> result;
  if (!ReadDocument(path, text, result.error)) {
    Log::Error(result.error);
    return result;
  }
  return Parse<T>(text, path, std::forward<F>(read));
}

PieceType ParsePieceType(const std::string& text, const std::string& path) {
  // Relies on the enum's values running from 0 to kPatchTypeCount - 1 without gaps. Names are
  // compared exactly, case included.
  for (int i = 0; i < kPatchTypeCount; ++i) {
    if (text == PatchTypeName(static_cast<PieceType>(i))) return static_cast<PieceType>(i);
  }
  throw ShapeError{path, "unknown piece type \"" + text + "\""};
}

// Negative curves go left and positive ones right, in degrees: -90 fits a LeftTurn and not a
// RightTurn. A UTurn may go either way but must be exactly 180, and types without a case of their
// own must be exactly 0. Comparing floats for equality works here because 0 and 180 are exact.
bool CurveFits(PieceType type, float curve) {
  switch (type) {
    case PieceType::LeftTurn: return curve < 0.0f && curve >= -180.0f;
    case PieceType::RightTurn: return curve > 0.0f && curve <= 180.0f;
    case PieceType::UTurn: return std::fabs(curve) == 180.0f;
    default: return curve == 0.0f;
  }
}

// Checks each option against `data`, so the piece's type, length, width and spawnAt must be filled
// in before the call. A piece without the member gets an empty list.
std::vector<HurdleOption> ReadHurdleOptions(const json& piece, const std::string& path, const PieceData& data) {
  std::vector<HurdleOption> out;
  if (!piece.contains("hurdleOptions")) return out;
  const json& options = Array(piece, path, "hurdleOptions", ContentLimits::kMaxHurdleOptions);
  for (size_t i = 0; i < options.size(); ++i) {
    std::string p = Index(Join(path, "hurdleOptions"), i);
    HurdleOption o;
    o.at = Number(options[i], p, "at");
    if (o.at < 0.0f || o.at > data.length) throw ShapeError{Join(p, "at"), "lies off the piece"};
    o.offset = Number(options[i], p, "offset");
    o.width = Positive(options[i], p, "width");
    // The hurdle's outer edge must stay on the road: on one 8 m wide, a hurdle 1 m wide fits at
    // offset 3.5 (edge at 4.0) and fails at 3.6 (edge at 4.1).
    if (std::fabs(o.offset) + o.width * 0.5f > data.width * 0.5f) throw ShapeError{p, "reaches past the road's edge"};
    // A hurdle on the spawn point would fail the level before the player moves.
    if (data.type == PieceType::StartingPoint && std::fabs(o.at - data.spawnAt) < kSpawnClearAlong &&
        std::fabs(o.offset) - o.width * 0.5f < kSpawnClearAcross) {
      // Reached when the hurdle is close both along and across. Across is measured to its near
      // edge: at offset 0.2 and 1 m wide that is -0.3, meaning it straddles the centre line.
      throw ShapeError{p, "sits on the spawn point"};
    }
    out.push_back(o);
  }
  return out;
}

PatchLibrary ReadPatches(const json& doc) {
  PatchLibrary library;
  const json& pieces = Array(doc, "", "pieces", ContentLimits::kMaxPieces);
  for (size_t i = 0; i < pieces.size(); ++i) {
    std::string p = Index("pieces", i);
    PieceData piece;
    piece.name = String(pieces[i], p, "name");
    piece.type = ParsePieceType(String(pieces[i], p, "type"), Join(p, "type"));
    piece.length = Positive(pieces[i], p, "length");
    if (piece.length > ContentLimits::kMaxPieceMetres) {
      throw ShapeError{Join(p, "length"), "expected at most " + Text(ContentLimits::kMaxPieceMetres) + " metres"};
    }
    piece.curve = Number(pieces[i], p, "curve");
    piece.width = Positive(pieces[i], p, "width");
    if (piece.width > ContentLimits::kMaxPieceMetres) {
      throw ShapeError{Join(p, "width"), "expected at most " + Text(ContentLimits::kMaxPieceMetres) + " metres"};
    }
    // Needs the type read above, since the allowed range of the curve depends on it.
    if (!CurveFits(piece.type, piece.curve)) {
      throw ShapeError{Join(p, "curve"), "does not fit a " + String(pieces[i], p, "type") + " piece"};
    }
    if (pieces[i].contains("propType")) {
      std::string style = String(pieces[i], p, "propType");
      if (!ParsePropType(style, piece.propType)) throw ShapeError{Join(p, "propType"), "unknown prop style \"" + style + "\""};
    }
    // On any other type of piece a spawnAt member is ignored rather than refused.
    if (piece.type == PieceType::StartingPoint && pieces[i].contains("spawnAt")) {
      piece.spawnAt = Number(pieces[i], p, "spawnAt");
      if (piece.spawnAt < 0.0f || piece.spawnAt > piece.length) throw ShapeError{Join(p, "spawnAt"), "lies off the piece"};
    }
    // Comes after length, width and spawnAt because the options are checked against all three.
    piece.hurdleOptions = ReadHurdleOptions(pieces[i], p, piece);
    // Must run before the push_back, or the piece would find itself. Unique names are what let a
    // route refer to a piece by name alone.
    if (library.Find(piece.name)) throw ShapeError{Join(p, "name"), "\"" + piece.name + "\" named twice"};
    library.pieces.push_back(piece);
  }
  if (library.pieces.empty()) throw ShapeError{"pieces", "expected at least one piece"};
  return library;
}

// The optional stops and finish kind, checked against the route they lie on.
void ReadGoals(const json& doc, LevelData& level) {
  // Without the member, or with "line", level.finish keeps the value LevelData starts with.
  if (doc.contains("finish")) {
    std::string kind = String(doc, "", "finish");
    if (kind == "bay") level.finish = FinishKind::Bay;
    else if (kind != "line") throw ShapeError{"finish", "expected \"line\" or \"bay\", got \"" + kind + "\""};
  }
  if (doc.contains("stops")) {
    const json& stops = Array(doc, "", "stops", ContentLimits::kMaxStops);
    for (size_t i = 0; i < stops.size(); ++i) {
      std::string p = Index("stops", i);
      StopData stop;
      stop.at = Number(stops[i], p, "at");
      std::string side = String(stops[i], p, "side");
      if (side == "left") stop.side = StopSide::Left;
      else if (side != "right") throw ShapeError{Join(p, "side"), "expected \"left\" or \"right\", got \"" + side + "\""};
      level.stops.push_back(stop);
    }
  }
  // Runs even when the document names neither stops nor a finish. The route is built from
  // level.route, so the pieces must already be in place.
  if (GoalFault fault = CheckGoals(level, Route(level.route)); !fault.ok()) throw ShapeError{fault.entry, fault.what};
}

// Fills what the document holds; file, mode and number are set by the callers. The route is read
// before hurdles, barriers and goals because their places are checked against it.
LevelData ReadLevel(const json& doc, const PatchLibrary& patches) {
  LevelData level;
  level.duration = Integer(doc, "", "duration", 1, ContentLimits::kMaxDurationSeconds);
  level.intro = Boolean(doc, "", "intro", false);
  if (doc.contains("look")) {
    std::string look = String(doc, "", "look");
    if (!ParseLevelLook(look, level.look)) {
      throw ShapeError{"look", "expected \"day\", \"port\", \"evening\" or \"wet\", got \"" + look + "\""};
    }
  }
  // The waypoints are looked at only when the intro is on; otherwise the member may be absent or
  // hold anything.
  if (level.intro) {
    const json& points = Array(doc, "", "introWaypoints", ContentLimits::kMaxWaypoints);
    if (points.empty()) throw ShapeError{"introWaypoints", "a level with an intro needs at least one waypoint"};
    for (size_t i = 0; i < points.size(); ++i) {
      std::string p = Index("introWaypoints", i);
      level.introWaypoints.push_back({Vec3(points[i], p, "position"), Vec3(points[i], p, "rotation")});
    }
  }
  const json& route = Array(doc, "", "route", ContentLimits::kMaxRoutePieces);
  // Sum of the piece lengths, the far limit for hurdles and barriers below.
  float length = 0.0f;
  for (size_t i = 0; i < route.size(); ++i) {
    std::string p = Index("route", i);
    if (!route[i].is_string()) throw ShapeError{p, std::string("expected a piece name, got ") + TypeName(route[i])};
    const PieceData* piece = patches.Find(route[i].get<std::string>());
    if (!piece) throw ShapeError{p, "no piece named \"" + route[i].get<std::string>() + "\" in patches.json"};
    bool first = i == 0, last = i + 1 == route.size();
    // Each comparison works both ways: the first piece must be a StartingPoint and no other may
    // be, and likewise for the last and FinishPoint.
    if (first != (piece->type == PieceType::StartingPoint) || last != (piece->type == PieceType::FinishPoint)) {
      throw ShapeError{p, "a route starts with its one StartingPoint piece and ends with its one FinishPoint piece"};
    }
    // The piece is copied, so the level does not depend on the library once it is read.
    level.route.push_back(*piece);
    length += piece->length;
  }
  // Catches an empty route, which skips the loop. A single piece would have to be both start and
  // finish, so it has already failed there.
  if (level.route.size() < 2) throw ShapeError{"route", "expected a start and a finish piece at least"};
  // Required in the level itself, whether or not the start piece carries a spawnAt of its own.
  level.spawnAt = Number(doc, "", "spawnAt");
  if (level.spawnAt < 0.0f || level.spawnAt > level.route.front().length) {
    throw ShapeError{"spawnAt", "expected a place on the start piece"};
  }
  const json& hurdles = Array(doc, "", "hurdles", ContentLimits::kMaxHurdles);
  for (size_t i = 0; i < hurdles.size(); ++i) {
    std::string p = Index("hurdles", i);
    HurdleData h;
    std::string kind = String(hurdles[i], p, "kind");
    if (!ParseHurdleKind(kind, h.kind)) {
      throw ShapeError{Join(p, "kind"), "expected \"cone\", \"barrel\", \"barrier1\", \"barrier2\", \"box\" or \"rod\", got \"" + kind + "\""};
    }
    h.at = Number(hurdles[i], p, "at");
    if (h.at < 0.0f || h.at > length) throw ShapeError{Join(p, "at"), "lies off the route"};
    // Held to the largest piece size, not to this road's width, so a hurdle may stand beside the
    // road.
    h.offset = Bounded(hurdles[i], p, "offset", -ContentLimits::kMaxPieceMetres, ContentLimits::kMaxPieceMetres);
    h.visible = Boolean(hurdles[i], p, "visible", true);
    level.hurdles.push_back(h);
  }
  if (doc.contains("barriers")) {
    const json& barriers = Array(doc, "", "barriers", ContentLimits::kMaxBarriers);
    for (size_t i = 0; i < barriers.size(); ++i) {
      std::string p = Index("barriers", i);
      BarrierData b;
      b.at = Number(barriers[i], p, "at");
      if (b.at < 0.0f || b.at > length) throw ShapeError{Join(p, "at"), "lies off the route"};
      b.offset = Bounded(barriers[i], p, "offset", -ContentLimits::kMaxPieceMetres, ContentLimits::kMaxPieceMetres);
      b.length = Positive(barriers[i], p, "length");
      b.width = Positive(barriers[i], p, "width");
      level.barriers.push_back(b);
    }
  }
  // Comes last because the goals are checked against the whole level, not just their own entries.
  ReadGoals(doc, level);
  return level;
}

// The message in ReadView spells this limit out as 100 metres, so the two must change together.
constexpr float kMaxCameraMetres = 100.0f;

// Views for a vehicle whose data names none: far and high enough for its size.
VehicleViewData DefaultView(const VehicleData& d) {
  VehicleViewData view;
  // A vehicle 12 m long and 3.4 m high gets 9 + 9 + 0 = 18 m; each metre of height above 3.4 adds
  // 2 m more.
  view.chaseDistance = 0.75f * d.length + 9.0f + std::max(0.0f, d.height - 3.4f) * 2.0f;
  view.chaseHeight = 1.2f * d.height + 5.5f;
  // Uses the two values just set. For the same vehicle the height is 9.58, so the look height is
  // 9.58 - 18 * 0.27 = 4.72.
  view.chaseLook = view.chaseHeight - view.chaseDistance * 0.27f;  // about 15 degrees down
  view.cockpitHeight = d.height * 0.7f;
  view.cockpitAhead = 0.5f;
  return view;
}

// `d` must have its length and height by now, for the default view. A view in the data replaces
// the default as a whole: once the member is present, each of its five numbers is required.
VehicleViewData ReadView(const json& v, const std::string& p, const VehicleData& d) {
  VehicleViewData view = DefaultView(d);
  if (!v.contains("view")) return view;
  std::string vp = Join(p, "view");
  const json& object = Member(v, p, "view");
  const json& chase = Member(object, vp, "chase");
  std::string cp = Join(vp, "chase");
  view.chaseDistance = Positive(chase, cp, "distance");
  view.chaseHeight = Positive(chase, cp, "height");
  view.chaseLook = Number(chase, cp, "look");
  // The camera has to look downwards, so the height it looks at must lie below its own.
  if (view.chaseLook >= view.chaseHeight) throw ShapeError{Join(cp, "look"), "expected below the camera's height"};
  const json& cockpit = Member(object, vp, "cockpit");
  std::string kp = Join(vp, "cockpit");
  view.cockpitHeight = Positive(cockpit, kp, "height");
  // Any nearer and the camera's near plane would cut the windscreen.
  view.cockpitAhead = Positive(cockpit, kp, "ahead");
  if (view.cockpitAhead < 0.35f) throw ShapeError{Join(kp, "ahead"), "expected at least 0.35 m"};
  // A chase camera farther off than this shows the vehicle as a dot.
  for (auto [key, value] : {std::pair{"chase.distance", view.chaseDistance}, {"chase.height", view.chaseHeight},
                            {"chase.look", std::fabs(view.chaseLook)}, {"cockpit.height", view.cockpitHeight},
                            {"cockpit.ahead", view.cockpitAhead}}) {
    // The keys are dotted so that joining them gives the full path, such as
    // vehicles[0].view.chase.distance. The look height is compared without its sign because it may
    // be negative.
    if (value > kMaxCameraMetres) throw ShapeError{Join(vp, key), "expected at most 100 metres"};
  }
  return view;
}

std::vector<VehicleData> ReadVehicles(const json& doc, const std::string& file) {
  std::vector<VehicleData> out;
  const json& vehicles = Array(doc, "", "vehicles", ContentLimits::kMaxVehicles);
  for (size_t i = 0; i < vehicles.size(); ++i) {
    std::string p = Index("vehicles", i);
    const json& v = vehicles[i];
    VehicleData d;
    d.file = file;
    // The position in the file, counted from 0.
    d.index = static_cast<int>(i);
    d.name = String(v, p, "name");
    Vector3 c = Vec3(v, p, "color");
    d.color = Color(c.x, c.y, c.z);
    // The order is width, height, length, as the assignments below take them.
    Vector3 size = Vec3(v, p, "size");
    if (size.x <= 0 || size.y <= 0 || size.z <= 0) throw ShapeError{Join(p, "size"), "expected positive sizes"};
    d.width = size.x;
    d.height = size.y;
    d.length = size.z;
    d.wheelbase = Positive(v, p, "wheelbase");
    if (d.wheelbase >= d.length) throw ShapeError{Join(p, "wheelbase"), "expected less than the length"};
    d.mass = Positive(v, p, "mass");
    d.engineTorque = Positive(v, p, "engineTorque");
    d.topSpeedKmh = Positive(v, p, "topSpeed");
    d.reverseTopSpeedKmh = Positive(v, p, "reverseTopSpeed");
    d.steerLock = Positive(v, p, "steerLock");
    if (d.steerLock >= 60.0f) throw ShapeError{Join(p, "steerLock"), "expected under 60 degrees"};
    d.grip = Positive(v, p, "grip");
    // Follows the size, which the default view is worked out from.
    d.view = ReadView(v, p, d);
    out.push_back(d);
  }
  if (out.empty()) throw ShapeError{"vehicles", "expected at least one vehicle"};
  return out;
}

GarageData ReadGarage(const json& doc, const std::vector<VehicleData>& vehicles) {
  GarageData garage;
  // One price for each vehicle, in the order of `vehicles`. A vehicle the file does not list stays
  // at 0, and one listed twice keeps the later price.
  garage.prices.assign(vehicles.size(), 0);
  const json& prices = Array(doc, "", "prices", ContentLimits::kMaxVehicles);
  for (size_t i = 0; i < prices.size(); ++i) {
    std::string p = Index("prices", i);
    std::string name = String(prices[i], p, "vehicle");
    auto vehicle =
        std::find_if(vehicles.begin(), vehicles.end(), [&](const VehicleData& v) { return v.name == name; });
    if (vehicle == vehicles.end()) throw ShapeError{Join(p, "vehicle"), "no vehicle is called \"" + name + "\""};
    // The distance from the beginning turns the vehicle found by name into its index in the
    // prices.
    garage.prices[static_cast<size_t>(vehicle - vehicles.begin())] =
        Integer(prices[i], p, "price", 0, ContentLimits::kMaxPrice);
  }
  const json& paints = Array(doc, "", "paints", ContentLimits::kMaxPaints);
  for (size_t i = 0; i < paints.size(); ++i) {
    std::string p = Index("paints", i);
    PaintData paint;
    paint.name = String(paints[i], p, "name");
    Vector3 c = Vec3(paints[i], p, "color");
    for (float part : {c.x, c.y, c.z}) {
      if (part < 0.0f || part > 1.0f) throw ShapeError{Join(p, "color"), "expected parts from 0 to 1"};
    }
    paint.color = Color(c.x, c.y, c.z);
    paint.price = Integer(paints[i], p, "price", 0, ContentLimits::kMaxPrice);
    garage.paints.push_back(std::move(paint));
  }
  return garage;
}

}  // namespace

Loaded<GarageData> LoadGarage(const std::string& path, const std::vector<VehicleData>& vehicles) {
  return Load<GarageData>(path, [&](const json& doc) { return ReadGarage(doc, vehicles); });
}
// `name` takes the place of the path in error messages.
Loaded<GarageData> ParseGarage(std::string_view text, const std::string& name,
                              const std::vector<VehicleData>& vehicles) {
  return Parse<GarageData>(text, name, [&](const json& doc) { return ReadGarage(doc, vehicles); });
}

Loaded<PatchLibrary> LoadPatches(const std::string& path) {
  return Load<PatchLibrary>(path, [](const json& doc) { return ReadPatches(doc); });
}
Loaded<PatchLibrary> ParsePatches(std::string_view text, const std::string& name) {
  return Parse<PatchLibrary>(text, name, [](const json& doc) { return ReadPatches(doc); });
}

// Returns an empty string when each style has both a start and a finish piece, else names the
// first pair that is lacking. Styles are walked by number, so PropType must run from 0 without
// gaps.
std::string CheckTrackStyles(const PatchLibrary& library) {
  for (int s = 0; s < kPropTypeCount; ++s) {
    for (PieceType needed : {PieceType::StartingPoint, PieceType::FinishPoint}) {
      bool found = false;
      for (const PieceData& piece : library.pieces) {
        found = found || (piece.type == needed && static_cast<int>(piece.propType) == s);
      }
      if (!found) {
        return "style " + std::string(PropTypeName(static_cast<PropType>(s))) + " has no " +
               std::string(PatchTypeName(needed)) + " piece";
      }
    }
  }
  return {};
}

Loaded<PatchLibrary> LoadTrackPieces(const std::string& path) {
  return Load<PatchLibrary>(path, [](const json& doc) {
    PatchLibrary library = ReadPatches(doc);
    // Thrown inside the reader so that Parse adds the file's name and logs it like any other
    // fault. LoadPatches does not make this check.
    if (std::string fault = CheckTrackStyles(library); !fault.empty()) throw ShapeError{"pieces", fault};
    return library;
  });
}

Loaded<LevelData> LoadLevel(const std::string& path, const PatchLibrary& patches, GameMode mode, int number) {
  return Load<LevelData>(path, [&](const json& doc) {
    LevelData level = ReadLevel(doc, patches);
    // These three are not in the document; they come from where the level was found.
    level.file = path;
    level.mode = mode;
    level.number = number;
    return level;
  });
}
Loaded<LevelData> ParseLevel(std::string_view text, const std::string& name, const PatchLibrary& patches,
                             GameMode mode, int number) {
  return Parse<LevelData>(text, name, [&](const json& doc) {
    LevelData level = ReadLevel(doc, patches);
    level.file = name;
    level.mode = mode;
    level.number = number;
    return level;
  });
}

Loaded<std::vector<VehicleData>> LoadVehicles(const std::string& path) {
  return Load<std::vector<VehicleData>>(path, [&](const json& doc) { return ReadVehicles(doc, path); });
}
Loaded<std::vector<VehicleData>> ParseVehicles(std::string_view text, const std::string& name) {
  return Parse<std::vector<VehicleData>>(text, name, [&](const json& doc) { return ReadVehicles(doc, name); });
}

std::string LevelPath(const std::string& dataDir, GameMode mode, int number) {
  char name[32];
  // Pads to at least two digits: 7 gives level_07.json and 12 gives level_12.json.
  std::snprintf(name, sizeof name, "level_%02d.json", number);
  return dataDir + "/levels/" + std::string(ModeFolder(mode)) + "/" + name;
}

// Failures are already logged by the Load functions, so errors are only passed on here. What was
// loaded before a failure stays in the value, so callers must check the result before using it.
Loaded<ContentSet> LoadContent(const std::string& dataDir) {
  Loaded<ContentSet> result;
  auto patches = LoadPatches(dataDir + "/patches.json");
  if (!patches) {
    result.error = patches.error;
    return result;
  }
  // Moved into the result before the levels are read, since they look up their pieces there.
  result.value.patches = std::move(patches.value);
  for (int m = 0; m < kGameModeCount; ++m) {
    // Level numbers start at 1 while the list starts at 0, so level n ends up at index n - 1.
    for (int n = 1; n <= kLevelsPerMode; ++n) {
      auto level = LoadLevel(LevelPath(dataDir, static_cast<GameMode>(m), n), result.value.patches,
                             static_cast<GameMode>(m), n);
      if (!level) {
        result.error = level.error;
        return result;
      }
      result.value.levels[m].push_back(std::move(level.value));
    }
  }
  auto vehicles = LoadVehicles(dataDir + "/vehicles.json");
  if (!vehicles) {
    result.error = vehicles.error;
    return result;
  }
  result.value.vehicles = std::move(vehicles.value);
  return result;
}

}  // namespace busway
