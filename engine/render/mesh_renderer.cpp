/*
 * Manages which material a renderer draws with, works out its box in the world, and enters it in
 * the render system's list while it is enabled. material_ is never left null, which material()
 * relies on when it dereferences it. ownsMaterial_ records whether that material may be changed in
 * place or must be copied first.
 */
#include "engine/render/mesh_renderer.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/render_system.h"

namespace busway {
namespace {
Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
}  // namespace

MeshRenderer::MeshRenderer() : material_(std::make_shared<Material>()) {}

MeshRenderer::MeshRenderer(PrimitiveType shape) : shape_(shape), material_(std::make_shared<Material>()) {}

MeshRenderer::MeshRenderer(PrimitiveType shape, std::shared_ptr<Material> sharedMaterial) : shape_(shape) {
  if (sharedMaterial) {
    material_ = std::move(sharedMaterial);
    ownsMaterial_ = false;
  } else {
    Log::Warning("a MeshRenderer was made with no material; it draws with the default one");
    material_ = std::make_shared<Material>();
  }
}

// The copy starts out as not owning, so its first material() call duplicates the material.
// tracked_ is left at false, because the copy is not in the renderer list until its own OnEnable.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other), shape_(other.shape_), material_(other.material_), ownsMaterial_(false) {}

void MeshRenderer::set_sharedMaterial(std::shared_ptr<Material> material) {
  if (!material) {
    Log::Warning("MeshRenderer on \"" + (gameObject() ? gameObject()->name() : std::string("?")) +
                 "\" was given no material; it keeps the one it has");
    return;
  }
  material_ = std::move(material);
  ownsMaterial_ = false;
}

// Copies on the first call only; later calls return the same object until set_sharedMaterial or
// set_material swaps it, so a reference should not be kept across those.
Material& MeshRenderer::material() {
  if (!ownsMaterial_) {
    material_ = std::make_shared<Material>(*material_);
    ownsMaterial_ = true;
  }
  return *material_;
}

void MeshRenderer::set_material(const Material& material) {
  material_ = std::make_shared<Material>(material);
  ownsMaterial_ = true;
}

Bounds MeshRenderer::localBounds() const {
  Vector3 size = shape_ == PrimitiveType::Plane ? Vector3{1, 0, 1} : Vector3{1, 1, 1};
  return Bounds(Vector3::zero(), size);
}

Bounds MeshRenderer::bounds() const {
  Bounds local = localBounds();
  const Transform* t = transform();
  if (!t) return local;
  Quaternion r = t->rotation();
  Vector3 s = t->lossyScale();
  // The world box of a turned box: each world axis gathers the projections of
  // the three scaled local half-axes.
  Vector3 ex = Abs(r * Vector3::right()) * std::fabs(s.x * local.extents.x);
  Vector3 ey = Abs(r * Vector3::up()) * std::fabs(s.y * local.extents.y);
  Vector3 ez = Abs(r * Vector3::forward()) * std::fabs(s.z * local.extents.z);
  // A unit box turned 45 degrees about y gets 0.354 from ex and 0.354 from ez along both x and z,
  // so its extents become (0.707, 0.5, 0.707). The fabs on the scale keeps extents positive when
  // an axis is mirrored.
  Bounds world;
  world.center = t->position() + r * Vector3::Scale(s, local.center);
  world.extents = ex + ey + ez;
  return world;
}

// A level enables thousands of renderers at once: the list is not searched
// for one already there, the renderer knows whether it is.
void MeshRenderer::OnEnable() {
  if (tracked_) return;
  RenderSystem::Get().rendererList().push_back(this);
  tracked_ = true;
}

void MeshRenderer::OnDisable() {
  // The flag must change together with the list: left true after removal, it would make the next
  // OnEnable skip the renderer.
  if (!tracked_) return;
  RenderSystem::Untrack(RenderSystem::Get().rendererList(), this);
  tracked_ = false;
}

}  // namespace busway
