// The layer's blocks: each item wholly inside one block, no two blocks
// touching (a run of squares laid over the scene must not cross from one into
// the next, as they sit apart in the texture), and the blocks placed in the
// texture without overlapping, within its width.

#include <gtest/gtest.h>

#include <vector>

#include "app/window/ui_atlas_plan.h"

namespace busway {
namespace {

void ExpectSound(const UiAtlasPlan& plan, const std::vector<TileRect>& items) {
  EXPECT_TRUE(plan.HoldsAll(items));
  for (size_t i = 0; i < plan.blocks.size(); ++i) {
    const UiBlock& a = plan.blocks[i];
    TileRect placed{a.atlasColumn, a.atlasRow, a.atlasColumn + a.window.c1 - a.window.c0,
                    a.atlasRow + a.window.r1 - a.window.r0};
    EXPECT_LE(placed.c1, plan.columns) << "block " << i;
    EXPECT_LE(placed.r1, plan.rows) << "block " << i;
    for (size_t j = i + 1; j < plan.blocks.size(); ++j) {
      const UiBlock& b = plan.blocks[j];
      EXPECT_FALSE(a.window.Touches(b.window)) << "blocks " << i << " and " << j << " touch on the window";
      TileRect other{b.atlasColumn, b.atlasRow, b.atlasColumn + b.window.c1 - b.window.c0,
                     b.atlasRow + b.window.r1 - b.window.r0};
      bool overlap = placed.c0 < other.c1 && other.c0 < placed.c1 && placed.r0 < other.r1 && other.r0 < placed.r1;
      EXPECT_FALSE(overlap) << "blocks " << i << " and " << j << " share pixels of the texture";
    }
  }
}

TEST(UiAtlasPlan, GroupsItemsIntoBlocksThatNeverTouch) {
  struct Case {
    const char* what;
    std::vector<TileRect> items;
    size_t blocks;
  };
  const std::vector<Case> cases = {
      {"nothing", {}, 0},
      {"an empty item", {{3, 3, 3, 5}}, 0},
      {"two apart", {{0, 0, 2, 2}, {5, 0, 7, 2}}, 2},
      {"side by side", {{0, 0, 2, 2}, {2, 0, 4, 2}}, 1},
      {"corner to corner", {{0, 0, 2, 2}, {2, 2, 4, 4}}, 1},
      {"one over another", {{0, 0, 6, 6}, {1, 1, 3, 3}}, 1},
      // The first two are apart until the third joins them; the grown block
      // then reaches the fourth, which touched none of them alone.
      {"a chain", {{0, 0, 2, 2}, {4, 0, 6, 2}, {1, 1, 5, 3}, {5, 3, 8, 5}}, 1},
      {"a row of buttons and a corner badge", {{0, 10, 3, 12}, {4, 10, 7, 12}, {8, 10, 11, 12}, {18, 0, 20, 2}}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UiAtlasPlan plan = UiAtlasPlan::For(c.items, 20);
    EXPECT_EQ(plan.blocks.size(), c.blocks);
    ExpectSound(plan, c.items);
  }
}

TEST(UiAtlasPlan, TextureIsAsBigAsTheBlocksNotTheWindow) {
  // A heads-up display on a 160 x 90 tile window: a bar along the top, a
  // panel at the left, buttons at the bottom corners.
  const std::vector<TileRect> hud = {{0, 84, 160, 90}, {2, 40, 30, 60}, {2, 2, 12, 8}, {148, 2, 158, 8}};
  UiAtlasPlan plan = UiAtlasPlan::For(hud, 160);
  ExpectSound(plan, hud);
  EXPECT_EQ(plan.columns, 160);
  // The panel (20 rows) on one shelf, the bar (6) and the buttons side by side on the next.
  EXPECT_EQ(plan.rows, 20 + 6 + 6) << "the bar fills a shelf of its own";
  EXPECT_LT(plan.area(), 160 * 90 / 2);
}

TEST(UiAtlasPlan, ToldWhetherItHoldsItemsThatMoved) {
  UiAtlasPlan plan = UiAtlasPlan::For({{10, 10, 20, 20}}, 40);
  EXPECT_TRUE(plan.HoldsAll({{12, 12, 18, 18}})) << "shrunk inside its block";
  EXPECT_FALSE(plan.HoldsAll({{12, 12, 21, 18}})) << "one column past it";
  EXPECT_FALSE(plan.HoldsAll({{0, 0, 2, 2}})) << "somewhere else";
  EXPECT_EQ(plan.BlockOf({0, 0, 2, 2}), -1);
}

}  // namespace
}  // namespace busway
