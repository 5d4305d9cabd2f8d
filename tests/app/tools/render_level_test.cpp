// render-level: a scale out of range is refused before anything is drawn, and
// pictures carry their title and a legend: a panel beside the level with a
// swatch for each colour the level is drawn in, each kind in its own colour.

#include "app/tools/render_level.h"

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>

#include "app/tools/map_kinds.h"
#include "tests/support/fresh_process.h"
#include "tests/support/small_disk.h"

namespace busway {
namespace {

RenderLevelOptions ShippedClassicLevel1() {
  RenderLevelOptions options;
  const char* source = std::getenv("BUSWAY_SOURCE_DIR");
  options.dataDir = std::string(source ? source : ".") + "/data";
  options.mode = "classic";
  options.number = 1;
  return options;
}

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
  RenderLevelOptions options = ShippedClassicLevel1();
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
  RenderLevelOptions options = ShippedClassicLevel1();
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

// A level of every kind the builder makes, stops and a parking bay included:
// every colour on the map is a kind's own, and the legend has a swatch of it.
TEST(RenderLevel, TheLegendNamesEveryColourDrawnAndNoTwoKindsShareOne) {
  const std::vector<MapKind>& kinds = MapKinds();
  for (size_t i = 0; i < kinds.size(); ++i) {
    for (size_t j = i + 1; j < kinds.size(); ++j) {
      const Color &a = kinds[i].color, &b = kinds[j].color;
      EXPECT_GE(std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b), 0.2f)
          << kinds[i].label << " and " << kinds[j].label << " look alike";
    }
  }
  testing::TempDir dir;
  RenderLevelOptions options;
  const char* source = std::getenv("BUSWAY_SOURCE_DIR");
  std::string root = source ? source : ".";
  options.dataDir = root + "/data";
  options.file = root + "/tests/app/tools/fixtures/every_kind.json";
  options.output = dir.File("level.png");
  ASSERT_EQ(RunRenderLevel(options), 0);
  int w = 0, h = 0, channels = 0;
  std::unique_ptr<unsigned char, decltype(&stbi_image_free)> rgb(stbi_load(options.output.c_str(), &w, &h, &channels, 3),
                                                                  &stbi_image_free);
  ASSERT_TRUE(rgb);
  constexpr int kPanel = 300;
  auto bytes = [](const Color& c) {
    return std::array<int, 3>{int(Mathf::Clamp01(c.r) * 255.0f), int(Mathf::Clamp01(c.g) * 255.0f),
                              int(Mathf::Clamp01(c.b) * 255.0f)};
  };
  std::map<std::array<int, 3>, int> onMap, inLegend;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = rgb.get() + (y * w + x) * 3;
      ++(x < w - kPanel ? onMap : inLegend)[{p[0], p[1], p[2]}];
    }
  }
  for (const auto& [colour, count] : onMap) {
    auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const MapKind& k) { return bytes(k.color) == colour; });
    ASSERT_NE(kind, kinds.end()) << "a colour of no kind: " << colour[0] << "," << colour[1] << "," << colour[2];
    EXPECT_NE(kind->label, "Other") << "something drawn that the map cannot name";
    EXPECT_GE(inLegend[colour], kind->ring ? 40 : 20 * 20) << "no swatch for " << kind->label;
  }
  for (const char* drawn : {"Bus stop bay", "Shelter, stop sign", "Waiting passenger", "Parking bay", "Striped board (a hurdle)",
                            "Bollard (a hurdle)", "Container (a barrier)", "Unseen hurdle"}) {
    EXPECT_GT(onMap[bytes(MapMark(drawn).color)], 0) << drawn << " not on the map";
  }
}

}  // namespace
}  // namespace busway
