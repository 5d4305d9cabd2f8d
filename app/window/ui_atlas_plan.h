#pragma once
// Where the interface's layer keeps its pixels: the items are grouped into
// blocks of squares (tiles) no two of which touch, each block holding whole
// items, and the blocks are shelved into a texture only as big as they are.
// A heads-up display covers a quarter of the window or less, so its layer
// costs that much memory rather than a texture of the window's size.

#include <vector>

namespace busway {

// Tiles [c0, c1) x [r0, r1), counted from the window's lower left corner.
struct TileRect {
  int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
  bool operator==(const TileRect&) const = default;
  int area() const { return (c1 - c0) * (r1 - r0); }
  bool Holds(const TileRect& o) const { return o.c0 >= c0 && o.c1 <= c1 && o.r0 >= r0 && o.r1 <= r1; }
  // Overlapping, or side by side, or corner to corner.
  bool Touches(const TileRect& o) const { return o.c0 <= c1 && o.c1 >= c0 && o.r0 <= r1 && o.r1 >= r0; }
};

// A block of the window and the tile of the atlas its lower left corner sits at.
struct UiBlock {
  TileRect window;
  int atlasColumn = 0, atlasRow = 0;
  bool operator==(const UiBlock&) const = default;
};

struct UiAtlasPlan {
  std::vector<UiBlock> blocks;
  int columns = 0, rows = 0;  // the atlas's size in tiles

  // The blocks for `items` (empty ones left out), shelved tallest first into
  // rows of `columns` tiles, the window's width.
  static UiAtlasPlan For(const std::vector<TileRect>& items, int columns);
  // The block holding the whole of `item`, or -1.
  int BlockOf(const TileRect& item) const;
  // Every item lies wholly in one block.
  bool HoldsAll(const std::vector<TileRect>& items) const;
  int area() const { return columns * rows; }
};

}  // namespace busway
