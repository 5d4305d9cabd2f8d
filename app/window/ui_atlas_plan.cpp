#include "app/window/ui_atlas_plan.h"

#include <algorithm>
#include <numeric>

namespace busway {
namespace {

TileRect Union(const TileRect& a, const TileRect& b) {
  return {std::min(a.c0, b.c0), std::min(a.r0, b.r0), std::max(a.c1, b.c1), std::max(a.r1, b.r1)};
}

// Rectangles no two of which touch, covering the items. Blocks that touched
// would let one run of squares over the scene cross from one block into the
// next, which sit apart in the atlas.
std::vector<TileRect> Groups(const std::vector<TileRect>& items) {
  std::vector<TileRect> groups;
  for (const TileRect& item : items) {
    if (item.area() <= 0) continue;
    TileRect group = item;
    // A group that grows may reach one it did not touch before.
    for (bool grew = true; grew;) {
      grew = false;
      for (size_t i = 0; i < groups.size();) {
        if (!groups[i].Touches(group)) {
          ++i;
          continue;
        }
        group = Union(group, groups[i]);
        groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(i));
        grew = true;
      }
    }
    groups.push_back(group);
  }
  return groups;
}

}  // namespace

UiAtlasPlan UiAtlasPlan::For(const std::vector<TileRect>& items, int columns) {
  UiAtlasPlan plan;
  plan.columns = columns;
  std::vector<TileRect> groups = Groups(items);
  std::vector<size_t> order(groups.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Tallest first, so each shelf's height is wasted least on the ones after it.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    int ha = groups[a].r1 - groups[a].r0, hb = groups[b].r1 - groups[b].r0;
    return ha != hb ? ha > hb : groups[a].c0 != groups[b].c0 ? groups[a].c0 < groups[b].c0 : groups[a].r0 < groups[b].r0;
  });
  int column = 0, shelf = 0, shelfRows = 0;
  for (size_t i : order) {
    const TileRect& g = groups[i];
    int width = g.c1 - g.c0, height = g.r1 - g.r0;
    if (column + width > columns) {
      shelf += shelfRows;
      column = shelfRows = 0;
    }
    plan.blocks.push_back({g, column, shelf});
    column += width;
    shelfRows = std::max(shelfRows, height);
  }
  plan.rows = shelf + shelfRows;
  return plan;
}

int UiAtlasPlan::BlockOf(const TileRect& item) const {
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (blocks[i].window.Holds(item)) return static_cast<int>(i);
  }
  return -1;
}

bool UiAtlasPlan::HoldsAll(const std::vector<TileRect>& items) const {
  return std::all_of(items.begin(), items.end(),
                     [this](const TileRect& item) { return item.area() <= 0 || BlockOf(item) >= 0; });
}

}  // namespace busway
