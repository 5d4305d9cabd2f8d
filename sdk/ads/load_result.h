#pragma once
// What a finished load hands to the advert class that asked for it.

#include <optional>
#include <string>

#include "sdk/ads/ad_error.h"
#include "sdk/ads/ad_kind.h"
#include "sdk/ads/ad_network_config.h"

namespace busway {

struct LoadResult {
  AdKind kind = AdKind::Interstitial;
  std::string unitId;
  std::optional<AdError> error;  // none: the load filled
  double loadedAt = 0.0;         // engine real time of the fill
  UnitBehaviour behaviour;
};

}  // namespace busway
