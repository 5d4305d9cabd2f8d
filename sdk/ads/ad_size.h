#pragma once
// Banner sizes in density-independent units: the two fixed sizes the game
// uses and the anchored adaptive size that spans the screen's width.

#include <string>

namespace busway {

// Numbered as the engine's screen orientations.
enum class AdOrientation { Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4 };

constexpr bool IsLandscape(AdOrientation o) {
  return o == AdOrientation::LandscapeLeft || o == AdOrientation::LandscapeRight;
}

struct AdSize {
  enum class Type { Standard, AnchoredAdaptive };
  int width = 320;
  int height = 50;
  Type type = Type::Standard;

  static AdSize Banner() { return {320, 50, Type::Standard}; }
  static AdSize MediumRectangle() { return {300, 250, Type::Standard}; }
  // The height grows with the width (50 at 320 wide) and stays between 50 and
  // 90; landscape screens are short, so there the banner may take at most 15%
  // of a 16:9 screen's height.
  static AdSize AnchoredAdaptive(AdOrientation orientation, int width);
  // At the current screen width, for the orientation the screen's shape gives.
  static AdSize CurrentOrientationAnchoredAdaptive();

  bool adaptive() const { return type == Type::AnchoredAdaptive; }
  std::string ToString() const;
  bool operator==(const AdSize&) const = default;
};

}  // namespace busway
