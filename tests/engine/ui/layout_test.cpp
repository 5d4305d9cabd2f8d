/*
 * Checks where UI boxes land on the screen, in pixels measured from the bottom left. A table
 * varies screen size, canvas match, anchors and pivot for a single box, and three further tests
 * cover the blended scale, a scaled parent and a plain object between two elements.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace busway {
namespace {
using testing::UiTest;

void ExpectRect(const Rect& got, const Rect& want) {
  // Leaves room for expected values rounded to three decimals, such as 506.667.
  constexpr float kTol = 0.01f;
  EXPECT_NEAR(got.x, want.x, kTol);
  EXPECT_NEAR(got.y, want.y, kTol);
  EXPECT_NEAR(got.width, want.width, kTol);
  EXPECT_NEAR(got.height, want.height, kTol);
}

struct LayoutCase {
  const char* what;
  int screenW, screenH;
  // 0 scales the canvas by the width ratio and 1 by the height ratio; values between blend the
  // two.
  float match;
  Vector2 anchorMin, anchorMax, pivot, pos, size;
  Rect want;  // screen pixels
};

class LayoutTest : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, ScreenRectFollowsAnchorsAndCanvasScale) {
  const LayoutCase& c = GetParam();
  Screen::SetSize(c.screenW, c.screenH);
  canvas->set_matchWidthOrHeight(c.match);
  RectTransform* rt = Box("Box", nullptr, c.pos, c.size);
  rt->SetAnchors(c.anchorMin, c.anchorMax);
  rt->set_pivot(c.pivot);
  // With 2340 pixels matched by width the scale is 2340 / 1920 = 1.21875, so the box is 400 *
  // 1.21875 = 487.5 wide and starts at 1170 - 243.75 = 926.25.
  ExpectRect(rt->screenRect(), c.want);
}

constexpr Vector2 kMid{0.5f, 0.5f};
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutTest,
    ::testing::Values(
        LayoutCase{"reference", 1920, 1080, 0.5f, kMid, kMid, kMid, {0, -200}, {400, 120}, {760, 280, 400, 120}},
        LayoutCase{"smaller screen scales down", 1280, 720, 0.5f, kMid, kMid, kMid, {0, -200}, {400, 120},
                   {506.667f, 186.667f, 266.667f, 80}},
        LayoutCase{"wide screen matching height", 2340, 1080, 1.0f, kMid, kMid, kMid, {0, -200}, {400, 120},
                   {970, 280, 400, 120}},
        LayoutCase{"wide screen matching width", 2340, 1080, 0.0f, kMid, kMid, kMid, {0, -200}, {400, 120},
                   {926.25f, 223.125f, 487.5f, 146.25f}},
        LayoutCase{"top-right corner", 1280, 720, 0.5f, {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 50},
                   {1200, 673.333f, 66.667f, 33.333f}},
        LayoutCase{"stretched with a margin", 1280, 720, 0.5f, {0, 0}, {1, 1}, kMid, {0, 0}, {-100, -100},
                   {33.333f, 33.333f, 1213.333f, 653.333f}}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& ch : name) {
        // Test names take letters, digits and underscores. The cast is needed because isalnum is
        // undefined for negative char values.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST_F(UiTest, WideScreenBlendsWidthAndHeightRatios) {
  Screen::SetSize(2340, 1080);
  // The ratios 1.21875 and 1 blend as a geometric mean, about 1.104; a plain average would give
  // 1.109.
  EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(2340.0f / 1920.0f), 1e-4f);
  EXPECT_NEAR(canvas->size().y * canvas->scaleFactor(), 1080.0f, 1e-2f);
}

TEST_F(UiTest, ChildLaysOutInsideItsScaledParent) {
  RectTransform* panel = Box("Panel", nullptr, {100, 0}, {800, 400});
  panel->transform()->set_localScale({0.5f, 0.5f, 1});
  RectTransform* child = Box("Child", panel->gameObject(), {10, 10}, {100, 100});
  child->SetAnchors({0, 0}, {0, 0});
  child->set_pivot({0, 0});
  ExpectRect(panel->screenRect(), {860, 440, 400, 200});
  // The parent's half scale applies to the offset as well as the size: 860 + 10 * 0.5 = 865, and
  // 100 becomes 50.
  ExpectRect(child->screenRect(), {865, 445, 50, 50});
  Vector2 back = child->ScreenToLocal(child->LocalToScreen({20, 30}));
  EXPECT_NEAR(back.x, 20, 1e-3f);
  EXPECT_NEAR(back.y, 30, 1e-3f);
}

TEST_F(UiTest, PlainObjectsBetweenElementsArePassedThrough) {
  RectTransform* panel = Box("Panel", nullptr, {200, 100}, {400, 400});
  GameObject* holder = GameObject::Create("Holder");
  holder->transform()->SetParent(panel->transform(), false);
  RectTransform* child = Box("Child", holder, {0, 0}, {50, 50});
  // Holder has no rectangle, so the child centres on Panel at (1160, 640): 1160 - 25 = 1135.
  ExpectRect(child->screenRect(), {1135, 615, 50, 50});
}

}  // namespace
}  // namespace busway
