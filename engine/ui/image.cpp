/*
 * Keeps the fill amount within 0..1; a NaN is logged and leaves the previous amount in place.
 */
#include "engine/ui/image.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace busway {

void Image::set_fillAmount(float amount) {
  if (std::isnan(amount)) {
    Log::Warning("Image on \"" + (gameObject() ? gameObject()->name() : std::string("?")) +
                 "\": fill amount NaN refused");
    return;
  }
  fillAmount_ = Mathf::Clamp01(amount);
}

}  // namespace busway
