/*
 * Casts a stored integer straight to its anchor, so the range check must follow AdPosition's
 * numbering if places are added.
 */
#include "sdk/ads/ad_position.h"

#include <string>

#include "engine/core/log.h"

namespace busway {

AdPosition AdPositionFromInt(int value) {
  if (value >= 0 && value <= 6) return static_cast<AdPosition>(value);
  Log::Warning("ad network: banner position " + std::to_string(value) + " is not one of 0..6; placed at Top");
  return AdPosition::Top;
}

}  // namespace busway
