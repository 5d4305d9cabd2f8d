/*
 * Walks the active pieces under a level root, looks each one up in the library and turns the
 * hurdles standing on it into distances along the whole route. LevelFileText lays the resulting
 * LevelData out as text, and WriteLevelFile calls it before writing. Failures travel as text: in
 * the result's error from DescribeTrack, as the return value from WriteLevelFile.
 */
#include "game/presentation/track_export.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/durable_file.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/route.h"
#include "game/presentation/patch.h"
#include "game/presentation/patch_builder.h"

namespace busway {
namespace {

using json = nlohmann::ordered_json;

// Dividing in double keeps the printed number short: 12.3456 becomes 1235 / 100 and is written as
// 12.35, without a float's stray digits.
double Round2(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }

// The shipped levels' rule: half again the time a steady 8 m/s takes, in
// whole tens of seconds.
int DurationFor(float length) { return static_cast<int>(std::ceil(length / 8.0f * 1.5f / 10.0f) * 10.0f); }

}  // namespace

Loaded<LevelData> DescribeTrack(const GameObject& levelRoot, const PatchLibrary& library) {
  Loaded<LevelData> result;
  LevelData& level = result.value;
  // Metres covered by the pieces before the current one: after pieces of 20 and 30 it is 50, so a
  // hurdle 5 m into the third gets 55.
  float start = 0.0f;
  for (const auto& child : levelRoot.children()) {
    const GameObject& pieceRoot = *child;
    const Patch* patch = pieceRoot.GetComponent<Patch>();
    if (!patch || !pieceRoot.activeSelf()) continue;
    std::string name = PieceNameOf(pieceRoot);
    const PieceData* piece = library.Find(name);
    if (!piece) {
      // The value is only partly filled here, so callers must check the error first.
      result.error = levelRoot.name() + ": piece \"" + name + "\" is not in the piece library";
      return result;
    }
    level.route.push_back(*piece);
    if (piece->type == PatchType::StartingPoint && level.route.size() == 1) level.spawnAt = piece->spawnAt;
    Route own(std::vector<PieceData>{*piece});
    for (const Ref<GameObject>& option : patch->hurdleOptions) {
      if (!option || !option->activeSelf()) continue;
      for (Collider* c : option->GetComponentsInChildren<Collider>()) {
        GameObject* prop = c->gameObject();
        if (!prop->CompareTag("Hurdle")) continue;
        // The inverse transform takes out the piece's placement, turn and scale, so the point fits
        // a route made of this piece alone.
        RoutePoint p = own.Project(pieceRoot.transform()->InverseTransformPoint(prop->transform()->position()));
        level.hurdles.push_back({HurdleKindOf(patch->propType), start + p.at, p.offset, prop->GetComponent<MeshRenderer>() != nullptr});
      }
    }
    start += piece->length;
  }
  // A 100 m route needs 100 / 8 * 1.5 = 18.75 s, which rounds up to 20.
  level.duration = DurationFor(start);
  return result;
}

std::string LevelFileText(const LevelData& level) {
  std::string text = "{\n";
  text += "  \"duration\": " + std::to_string(level.duration) + ",\n";
  text += "  \"intro\": false,\n";
  json route = json::array();
  for (const PieceData& p : level.route) route.push_back(p.name);
  text += "  \"route\": " + route.dump() + ",\n";
  text += "  \"spawnAt\": " + json(Round2(level.spawnAt)).dump() + ",\n";
  text += "  \"hurdles\": [";
  for (size_t i = 0; i < level.hurdles.size(); ++i) {
    const HurdleData& h = level.hurdles[i];
    json entry = {{"kind", std::string(HurdleKindName(h.kind))}, {"at", Round2(h.at)}, {"offset", Round2(h.offset)},
                  {"visible", h.visible}};
    text += (i ? ",\n    " : "\n    ") + entry.dump();
  }
  // An empty list closes on its own line as [].
  text += level.hurdles.empty() ? "],\n" : "\n  ],\n";
  text += "  \"barriers\": []\n}\n";
  return text;
}

std::string WriteLevelFile(const std::string& path, const LevelData& level) {
  // The path is the designer's: only a regular file there is replaced.
  DurableWriteResult written = WriteFileDurably(path, LevelFileText(level), ExistingTarget::RegularOnly);
  return written ? std::string() : written.What();
}

}  // namespace busway
