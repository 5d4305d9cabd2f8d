/*
 * Fades the parent object while something tagged Player is in the trigger and makes it opaque
 * again on the way out.
 */
#include "game/presentation/object_transparent_trigger.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"

namespace busway {

void ObjectTransparentTrigger::OnTriggerEnter(Collider& other) {
  if (other.CompareTag("Player")) SetParentAlpha(kSeeThroughAlpha);
}

void ObjectTransparentTrigger::OnTriggerExit(Collider& other) {
  if (other.CompareTag("Player")) SetParentAlpha(1.0f);
}

// The renderer's own material, so other buildings of the same look stay solid.
void ObjectTransparentTrigger::SetParentAlpha(float alpha) {
  // The renderer is looked for on the direct parent alone; with no parent or no renderer the call
  // does nothing.
  Transform* parent = transform()->parent();
  auto* renderer = parent ? parent->GetComponent<MeshRenderer>() : nullptr;
  if (!renderer) return;
  // Read, change and write back, so the colour keeps its red, green and blue.
  Color c = renderer->material().color();
  c.a = alpha;
  renderer->material().set_color(c);
}

}  // namespace busway
