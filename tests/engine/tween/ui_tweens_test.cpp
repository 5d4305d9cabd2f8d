/*
 * Exercises tweens on UI widgets and materials. A panel at anchored position (30, 100) is made
 * anew for each test, and the widgets needed are added to it. Checks look at what a tween must
 * leave alone, such as the other colour channels, the other axis or a shared material, as much as
 * at what it changes.
 */
#include <gtest/gtest.h>

#include "engine/tween/material_tweens.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/engine/tween/tween_fixture.h"

namespace busway {
namespace {
using testing::TweenTest;

class UiTweensTest : public TweenTest {
 protected:
  void SetUp() override {
    TweenTest::SetUp();
    rect = RectTransform::Create("Panel");
    rect->set_anchoredPosition({30, 100});
  }
  RectTransform* rect = nullptr;
};

TEST_F(UiTweensTest, FadesChangeOnlyAlphaAndRunWhilePausedWhenUnscaled) {
  auto* group = rect->gameObject()->AddComponent<CanvasGroup>();
  auto* image = rect->gameObject()->AddComponent<Image>();
  image->set_color({0.2f, 0.4f, 0.6f, 1.0f});
  auto* text = RectTransform::Create("Label", rect->gameObject())->gameObject()->AddComponent<Text>();
  Time::set_timeScale(0.0);
  Tweens::Fade(group, 0.0f, 0.5f).SetUpdate(true);
  // One second long, so after 30 frames alpha is at one half, while the group's fade of 0.5 s is
  // already over.
  Tweens::Fade(image, 0.0f, 1.0f).SetUpdate(true).SetEase(Ease::Linear);
  Tweens::Fade(text, 0.0f, 1.0f);  // scaled: waits for time to run
  Frames(30);
  EXPECT_EQ(group->alpha(), 0.0f);
  EXPECT_NEAR(image->color().a, 0.5f, 1e-4f);
  // Compared exactly: red and blue must come through without any rounding.
  EXPECT_EQ(image->color().r, 0.2f);
  EXPECT_EQ(image->color().b, 0.6f);
  EXPECT_EQ(text->color().a, 1.0f);
}

TEST_F(UiTweensTest, TintsAndMaterialsReachTheirColour) {
  auto* image = rect->gameObject()->AddComponent<Image>();
  Tweens::Tint(image, Color{1, 0, 0, 0.5f}, 1.0f);
  auto* owner = GameObject::Create("Owner")->AddComponent<MeshRenderer>();
  // Both renderers hold this one material. Tinting the second must go to a material of its own, or
  // the first would turn blue too.
  auto shared = owner->sharedMaterial();
  auto* renderer = GameObject::Create("Box")->AddComponent<MeshRenderer>();
  renderer->set_sharedMaterial(shared);
  Tweens::Tint(renderer, Color::blue(), 1.0f);
  Tweens::MaterialFloat(renderer, "_Exposure", 2.0f, 1.0f);
  Frames(60);
  EXPECT_EQ(image->color(), (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(renderer->material().color(), Color::blue());
  EXPECT_EQ(renderer->material().GetFloat("_Exposure"), 2.0f);
  EXPECT_EQ(shared->color(), Color::white()) << "a shared material is left alone";
}

TEST_F(UiTweensTest, AnchoredSlidesPerAxisAndKillByRect) {
  Tweens::AnchorPosY(rect, 0.0f, 1.0f).SetEase(Ease::Linear);
  Frames(30);
  EXPECT_EQ(rect->anchoredPosition().x, 30.0f);
  EXPECT_NEAR(rect->anchoredPosition().y, 50.0f, 1e-3f);
  // The rect is the target of its own tweens. Killing the slide halfway also keeps it from
  // competing with the two that follow.
  EXPECT_EQ(Tweens::Kill(rect), 1);
  // Both tweens write x for the first 0.25 s. The shorter one then ends, leaving y at 0, and the
  // longer carries x on to 10.
  Tweens::AnchorPos(rect, {0, 0}, 0.25f);
  Tweens::AnchorPosX(rect, 10.0f, 0.5f);
  Frames(30);
  EXPECT_EQ(rect->anchoredPosition(), (Vector2{10, 0}));
}

TEST_F(UiTweensTest, AnchoredShakeStaysInPlaneAndEndsInPlace) {
  Tweens::ShakeAnchorPos(rect, 0.5f, 20.0f);
  float farthest = 0.0f;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    farthest = std::max(farthest, (rect->anchoredPosition() - Vector2{30, 100}).magnitude());
  }
  EXPECT_GT(farthest, 2.0f);
  // The strength of 20 holds per axis, so the farthest point is the corner at 20 times the square
  // root of 2, rounded up.
  EXPECT_LE(farthest, 20.0f * 1.4143f);
  EXPECT_NEAR(rect->anchoredPosition().x, 30.0f, 1e-4f);
  EXPECT_NEAR(rect->anchoredPosition().y, 100.0f, 1e-4f);
}

TEST_F(UiTweensTest, MissingWidgetsAreRefusedWithALogLine) {
  // The cast picks one of the Fade overloads, since a bare nullptr would fit several widget types.
  EXPECT_FALSE(Tweens::Fade(static_cast<CanvasGroup*>(nullptr), 0.0f, 1.0f).IsActive());
  EXPECT_FALSE(Tweens::AnchorPos(nullptr, {}, 1.0f).IsActive());
  EXPECT_TRUE(Logged("Tweens::Fade: no widget given"));
  EXPECT_TRUE(Logged("Tweens::AnchorPos: no widget given"));
}

}  // namespace
}  // namespace busway
