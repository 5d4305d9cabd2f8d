/*
 * Turns one piece's data into a reusable template: the road first, then markers for its end and
 * spawn point, a hidden footprint box and the inactive hurdle rows. Positions come from a route
 * holding that single piece, so they are in the piece's own space. The Patch on the root collects
 * references to these children, which is how later code reaches them without searching by name.
 */
#include "game/presentation/patch_builder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "game/content/level_builder.h"
#include "game/content/route.h"

namespace busway {
namespace {

constexpr std::string_view kPrefix = "Patch ";

// Passing false keeps the child's local pose, so it starts out relative to the parent.
GameObject* Child(GameObject& parent, const std::string& name) {
  GameObject* o = GameObject::Create(name, parent.scene());
  o->transform()->SetParent(parent.transform(), false);
  return o;
}

void Pose(GameObject& o, const RoutePose& pose) {
  o.transform()->set_localPosition(pose.position);
  o.transform()->set_localEulerAngles({0, pose.heading, 0});
}

// The box over every renderer of the road, in the template's space (the
// template stands at the origin, unscaled).
Bounds Footprint(const GameObject& road) {
  bool first = true;
  Bounds box;
  for (MeshRenderer* r : road.GetComponentsInChildren<MeshRenderer>(true)) {
    Bounds b = r->bounds();
    if (first) {
      box = b;
      first = false;
    } else {
      box.Encapsulate(b.min());
      box.Encapsulate(b.max());
    }
  }
  return box;
}

}  // namespace

std::string PatchTemplateKey(std::string_view pieceName) { return std::string(kPrefix) + std::string(pieceName); }

// "Patch Straight" gives "Straight"; a name without the prefix gives an empty string.
std::string PieceNameOf(const GameObject& patchRoot) {
  const std::string& name = patchRoot.name();
  if (name.compare(0, kPrefix.size(), kPrefix) != 0) return {};
  return name.substr(kPrefix.size());
}

std::vector<float> HurdleOptionOffsets(const HurdleOption& option, HurdleKind kind) {
  float pitch = HurdlePitch(kind);
  // The small addition keeps a width that is a whole number of pitches from losing a prop to float
  // rounding. With width 3, pitch 1 and offset 2, n is 3 and the props stand at 1, 2 and 3.
  int n = std::max(1, static_cast<int>(std::floor(option.width / pitch + 1e-3f)));
  std::vector<float> out;
  float first = option.offset - (n - 1) * pitch * 0.5f;
  for (int k = 0; k < n; ++k) out.push_back(first + k * pitch);
  return out;
}

GameObject* BuildPatchTemplate(const PieceData& piece) {
  return Templates::Get(PatchTemplateKey(piece.name), [&](GameObject& root) {
    Route route(std::vector<PieceData>{piece});
    auto* patch = root.AddComponent<Patch>();
    patch->patchType = piece.type;
    patch->propType = piece.propType;
    BuildRoadPiece(root, route, 0);
    // Child 0 is the road, so the road must be built before any other child is added; measuring it
    // now also keeps the markers and hurdles out of the box.
    Bounds footprint = Footprint(*root.transform()->GetChild(0)->gameObject());

    GameObject* end = Child(root, "EndPoint");
    Pose(*end, route.PoseAt(piece.length));
    patch->endPoint = end->transform();
    if (piece.type == PatchType::StartingPoint) {
      GameObject* spawn = Child(root, "SpawnPoint");
      Pose(*spawn, route.PoseAt(piece.spawnAt));
      patch->spawnTransform = spawn->transform();
    }

    GameObject* bounds = Child(root, "Bounds");
    bounds->transform()->set_localPosition(footprint.center);
    bounds->transform()->set_localScale(footprint.size());
    auto* box = bounds->AddComponent<MeshRenderer>(PrimitiveType::Box);
    // Hidden but kept, because its bounds are what the overlap test reads.
    box->set_enabled(false);
    patch->patchBoundRenderer = box;

    HurdleKind kind = HurdleKindOf(piece.propType);
    int n = 0;
    for (const HurdleOption& option : piece.hurdleOptions) {
      GameObject* holder = Child(root, "HurdleOption" + std::to_string(++n));
      Pose(*holder, route.PoseAt(option.at));
      // Pose has turned the holder along the road, so its x axis runs across it and the offsets
      // below can be used as plain x values.
      holder->transform()->set_localPosition(route.ToWorld(option.at, 0.0f));
      for (float offset : HurdleOptionOffsets(option, kind)) {
        GameObject* prop = BuildHurdleProp(*holder, kind);
        Vector3 p = prop->transform()->localPosition();
        // Keeps the height the prop was built with and replaces only its place across and along
        // the road.
        prop->transform()->set_localPosition({offset, p.y, 0.0f});
      }
      holder->SetActive(false);
      patch->hurdleOptions.push_back(holder);
    }
  });
}

std::vector<Ref<Patch>> BuildPatchTemplates(const PatchLibrary& library) {
  std::vector<Ref<Patch>> out;
  for (const PieceData& piece : library.pieces) out.push_back(BuildPatchTemplate(piece)->GetComponent<Patch>());
  return out;
}

}  // namespace busway
