/*
 * Checks easing curves as plain functions of a fraction, with no tween running. One table pairs
 * each listed curve with its value at 0.5, and the first two tests walk that table, so a new row
 * is picked up by both. The last test goes outside 0 to 1.
 */
#include <gtest/gtest.h>

#include "engine/tween/ease.h"

namespace busway {
namespace {

struct EaseCase {
  Ease ease;
  const char* name;
  float half;  // worked out by hand from the curve's formula
};

// An Out value is one minus its In partner: InQuart gives 0.5^4 = 0.0625 and OutQuart 0.9375. Back
// and Elastic leave the 0 to 1 range, hence the negative entries.
const EaseCase kCases[] = {
    {Ease::Linear, "Linear", 0.5f},
    {Ease::InSine, "InSine", 0.2928932f},       {Ease::OutSine, "OutSine", 0.7071068f},
    {Ease::InOutSine, "InOutSine", 0.5f},
    {Ease::InQuad, "InQuad", 0.25f},            {Ease::OutQuad, "OutQuad", 0.75f},
    {Ease::InOutQuad, "InOutQuad", 0.5f},
    {Ease::InCubic, "InCubic", 0.125f},         {Ease::OutCubic, "OutCubic", 0.875f},
    {Ease::InOutCubic, "InOutCubic", 0.5f},
    {Ease::InQuart, "InQuart", 0.0625f},        {Ease::OutQuart, "OutQuart", 0.9375f},
    {Ease::InOutQuart, "InOutQuart", 0.5f},
    {Ease::InQuint, "InQuint", 0.03125f},       {Ease::OutQuint, "OutQuint", 0.96875f},
    {Ease::InOutQuint, "InOutQuint", 0.5f},
    {Ease::InExpo, "InExpo", 0.03125f},         {Ease::OutExpo, "OutExpo", 0.96875f},
    {Ease::InOutExpo, "InOutExpo", 0.5f},
    {Ease::InCirc, "InCirc", 0.1339746f},       {Ease::OutCirc, "OutCirc", 0.8660254f},
    {Ease::InOutCirc, "InOutCirc", 0.5f},
    {Ease::InBack, "InBack", -0.0876975f},      {Ease::OutBack, "OutBack", 1.0876975f},
    {Ease::InOutBack, "InOutBack", 0.5f},
    {Ease::InElastic, "InElastic", -0.015625f}, {Ease::OutElastic, "OutElastic", 1.015625f},
    {Ease::InOutElastic, "InOutElastic", 0.5f},
    {Ease::InBounce, "InBounce", 0.234375f},    {Ease::OutBounce, "OutBounce", 0.765625f},
    {Ease::InOutBounce, "InOutBounce", 0.5f},
};

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndPassesItsMidpoint) {
  for (const EaseCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(EvaluateEase(c.ease, 0.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.half, 1e-5f);
    EXPECT_NEAR(EvaluateEase(c.ease, 1.0f), 1.0f, 1e-5f);
  }
}

TEST(EaseTest, InOutCurvesAreSymmetric) {
  for (const EaseCase& c : kCases) {
    // The name is more than a label here: a row without "InOut" in it is skipped.
    if (std::string_view(c.name).find("InOut") == std::string_view::npos) continue;
    SCOPED_TRACE(c.name);
    // Point symmetry about (0.5, 0.5): InOutQuad gives 0.18 at 0.3 and 0.82 at 0.7, which add up
    // to 1.
    for (float t : {0.1f, 0.3f, 0.45f}) {
      EXPECT_NEAR(EvaluateEase(c.ease, t) + EvaluateEase(c.ease, 1.0f - t), 1.0f, 1e-4f) << "t=" << t;
    }
  }
}

TEST(EaseTest, FractionsOutsideTheLoopAreClamped) {
  EXPECT_NEAR(EvaluateEase(Ease::OutBack, -3.0f), 0.0f, 1e-6f);
  EXPECT_NEAR(EvaluateEase(Ease::InBounce, 7.0f), 1.0f, 1e-6f);
}

}  // namespace
}  // namespace busway
