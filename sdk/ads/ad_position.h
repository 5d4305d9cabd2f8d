#pragma once
// Where a banner sits: one of seven anchored places, or a custom point.

#include <optional>

namespace busway {

enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

struct BannerPlacement {
  std::optional<AdPosition> anchor;  // none: at (x, y), top-left corner, in screen units
  int x = 0, y = 0;
};

// The game stores positions as plain integers; a value outside 0..6 is
// logged and placed at Top.
AdPosition AdPositionFromInt(int value);

}  // namespace busway
