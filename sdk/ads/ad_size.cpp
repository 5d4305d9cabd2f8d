/*
 * Works out adaptive banner sizes by multiplying the width by a ratio for the orientation,
 * rounding, and clamping the height.
 */
#include "sdk/ads/ad_size.h"

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"
#include "engine/core/log.h"

namespace busway {
namespace {
constexpr int kMinAdaptiveHeight = 50;
constexpr int kMaxAdaptiveHeight = 90;
constexpr double kPortraitHeightPerWidth = 50.0 / 320.0;
constexpr double kLandscapeHeightPerWidth = 0.15 * 9.0 / 16.0;
}  // namespace

AdSize AdSize::AnchoredAdaptive(AdOrientation orientation, int width) {
  if (width <= 0) {
    Log::Warning("ad network: adaptive banner width " + std::to_string(width) + " is not positive; using 320");
    width = 320;
  }
  double perWidth = IsLandscape(orientation) ? kLandscapeHeightPerWidth : kPortraitHeightPerWidth;
  // Portrait 400 gives 62.5, rounded to 63; portrait 600 gives 94, clamped to 90; landscape 320
  // gives 27, raised to 50.
  int height = static_cast<int>(std::lround(width * perWidth));
  return {width, std::clamp(height, kMinAdaptiveHeight, kMaxAdaptiveHeight), Type::AnchoredAdaptive};
}

AdSize AdSize::CurrentOrientationAnchoredAdaptive() {
  // A square screen counts as portrait, and either landscape value would give the same height.
  AdOrientation orientation =
      Screen::width() > Screen::height() ? AdOrientation::LandscapeLeft : AdOrientation::Portrait;
  return AnchoredAdaptive(orientation, Screen::width());
}

std::string AdSize::ToString() const {
  return std::to_string(width) + "x" + std::to_string(height) + (adaptive() ? " adaptive" : "");
}

}  // namespace busway
