#include "app/tools/render_level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "tests/support/fresh_process.h"

namespace busway {
namespace {

// The command line checks the scale too; this is the guard for every other caller.
TEST(RenderLevel, AScaleOutOfRangeIsRefusedBeforeAnythingIsDrawn) {
  testing::TempDir dir;
  RenderLevelOptions options;
  options.mode = "classic";
  options.output = dir.File("level.png");
  for (float scale : {100000.0f, -5.0f, 0.0f, std::nanf(""), std::numeric_limits<float>::infinity()}) {
    options.pixelsPerMetre = scale;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunRenderLevel(options), 1) << scale;
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("is not between 1 and 64 pixels a metre"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(options.output)) << scale;
  }
}

}  // namespace
}  // namespace busway
