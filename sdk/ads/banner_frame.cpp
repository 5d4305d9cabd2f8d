/*
 * Turns a banner's size and place into a pixel rectangle counted from the bottom-left corner. The
 * frame starts at top centre, and each anchor then overrides just the coordinates in which it
 * differs.
 */
#include "sdk/ads/banner_frame.h"

namespace busway {

BannerFrame PlaceBanner(const BannerSnapshot& banner, float screenWidth, float screenHeight, float pixelsPerUnit) {
  float w = static_cast<float>(banner.size.width) * pixelsPerUnit;
  float h = static_cast<float>(banner.size.height) * pixelsPerUnit;
  BannerFrame frame{(screenWidth - w) * 0.5f, screenHeight - h, w, h};  // Top
  if (!banner.placement.anchor) {
    // A custom place is the banner's top-left corner, counted from the top of the screen.
    frame.x = static_cast<float>(banner.placement.x) * pixelsPerUnit;
    // Flips y and steps down to the bottom edge: at 1000 pixels high and 2 per unit, y = 10 with
    // height 50 gives 1000 - 20 - 100 = 880.
    frame.y = screenHeight - static_cast<float>(banner.placement.y) * pixelsPerUnit - h;
    return frame;
  }
  AdPosition p = *banner.placement.anchor;
  if (p == AdPosition::TopLeft || p == AdPosition::BottomLeft) frame.x = 0;
  if (p == AdPosition::TopRight || p == AdPosition::BottomRight) frame.x = screenWidth - w;
  if (p == AdPosition::Bottom || p == AdPosition::BottomLeft || p == AdPosition::BottomRight) frame.y = 0;
  if (p == AdPosition::Center) frame.y = (screenHeight - h) * 0.5f;
  return frame;
}

}  // namespace busway
