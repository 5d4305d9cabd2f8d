// render-level: a scale out of range is refused before anything is drawn, and
// pictures carry their title and a legend: a panel beside the level with a
// swatch for each colour the level is drawn in.

#include "app/tools/render_level.h"

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>

#include "tests/support/fresh_process.h"
#include "tests/support/small_disk.h"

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

// A cut picture reported as made is worse than none.
TEST(RenderLevel, AFullDiskOrADeviceAsThePictureFailsAndLeavesNoPicture) {
  testing::SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << disk.reason();
  RenderLevelOptions options;
  const char* source = std::getenv("BUSWAY_SOURCE_DIR");
  options.dataDir = std::string(source ? source : ".") + "/data";
  options.mode = "classic";
  options.number = 1;
  disk.Fill();
  for (std::string output : {disk.File("level.png"), std::string("/dev/null")}) {
    SCOPED_TRACE(output);
    options.output = output;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunRenderLevel(options), 1);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("render-level: cannot write " + output), std::string::npos);
  }
  EXPECT_FALSE(std::filesystem::exists(disk.File("level.png")));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

TEST(RenderLevel, ThePictureHasATitleAndASwatchForEachColourOfTheLevel) {
  testing::TempDir dir;
  RenderLevelOptions options;
  const char* source = std::getenv("BUSWAY_SOURCE_DIR");
  options.dataDir = std::string(source ? source : ".") + "/data";
  options.mode = "classic";
  options.number = 1;
  options.output = dir.File("level.png");
  ASSERT_EQ(RunRenderLevel(options), 0);

  int w = 0, h = 0, channels = 0;
  std::unique_ptr<unsigned char, decltype(&stbi_image_free)> rgb(stbi_load(options.output.c_str(), &w, &h, &channels, 3),
                                                                  &stbi_image_free);
  ASSERT_TRUE(rgb);
  constexpr int kPanel = 300;
  ASSERT_GT(w, kPanel);
  auto count = [&](int x0, int y0, int x1, int y1, auto&& match) {
    int n = 0;
    for (int y = y0; y < std::min(y1, h); ++y)
      for (int x = x0; x < std::min(x1, w); ++x) n += match(rgb.get() + (y * w + x) * 3);
    return n;
  };
  // The title: white ink in the top band of the panel.
  EXPECT_GT(count(w - kPanel, 0, w, 45, [](const unsigned char* p) { return p[0] > 240 && p[1] > 240 && p[2] > 240; }),
            100);
  // The cones are drawn orange on the level, and the legend has the same orange.
  auto orange = [](const unsigned char* p) { return p[0] > 200 && p[1] > 80 && p[1] < 140 && p[2] < 40; };
  ASSERT_GT(count(0, 0, w - kPanel, h, orange), 0) << "no cone on the level";
  EXPECT_GE(count(w - kPanel, 0, w, h, orange), 20 * 20) << "no cone swatch in the legend";
}

}  // namespace
}  // namespace busway
