#pragma once
// Where a banner lands on the screen. Banner sizes and custom places are in
// the network's own units, as a phone's density-independent points are; the
// caller says how many pixels one unit takes (the interface's scale), so a
// banner shrinks with a small window as every control does and the panels laid
// out around its corner stay clear of it.

#include "sdk/ads/ad_network.h"

namespace busway {

// Pixels, counted from the screen's bottom-left corner.
struct BannerFrame {
  float x = 0, y = 0, width = 0, height = 0;
};

BannerFrame PlaceBanner(const BannerSnapshot& banner, float screenWidth, float screenHeight, float pixelsPerUnit);

}  // namespace busway
