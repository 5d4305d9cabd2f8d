/*
 * Gives a vehicle its colour by swapping shared materials, and applies the stored choice when the
 * component wakes.
 */
#include "game/content/vehicle_paint.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "engine/core/preferences.h"
#include "engine/render/mesh_renderer.h"
#include "game/state/pref_keys.h"

namespace busway {

void RepaintVehicle(GameObject& root, Color color) {
  std::shared_ptr<Material> painted;
  for (MeshRenderer* renderer : root.GetComponentsInChildren<MeshRenderer>(true)) {
    const std::shared_ptr<Material>& material = renderer->sharedMaterial();
    if (!material || !std::string_view(material->name()).starts_with("Paint ")) continue;
    if (!painted) {
      // Copied at the first match only: later matches share this copy, and a model without paint
      // allocates nothing.
      painted = std::make_shared<Material>(*material);
      painted->set_color(color);
    }
    renderer->set_sharedMaterial(painted);
  }
}

int StoredPaint(int vehicleIndex, int paintCount) {
  // std::clamp needs its upper bound not below its lower, hence the inner max. With 3 paints a
  // stored 7 becomes 3.
  return std::clamp(PlayerPrefs::GetInt(PrefKeys::Paint(vehicleIndex), 0), 0, std::max(paintCount, 0));
}

void VehiclePaint::Awake() {
  int paint = StoredPaint(vehicleIndex, static_cast<int>(paints.size()));
  // Paint 3 is paints[2].
  if (paint > 0) RepaintVehicle(*gameObject(), paints[static_cast<size_t>(paint - 1)]);
}

}  // namespace busway
