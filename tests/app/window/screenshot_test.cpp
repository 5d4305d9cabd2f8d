// The windowed game under a virtual display: what it draws, through the
// screenshot it saves after a number of frames or at the end of a script.

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "tests/support/fresh_process.h"
#include "tests/support/small_disk.h"

namespace busway {
namespace {
using testing::TempDir;

struct Picture {
  int width = 0, height = 0;
  std::unique_ptr<unsigned char, decltype(&stbi_image_free)> rgb{nullptr, &stbi_image_free};

  // Pixels of exactly this colour.
  size_t Count(uint8_t r, uint8_t g, uint8_t b) const {
    size_t n = 0;
    for (int i = 0; i < width * height; ++i) {
      const unsigned char* p = rgb.get() + i * 3;
      n += p[0] == r && p[1] == g && p[2] == b;
    }
    return n;
  }
  // Pixels whose colour passes `keep`, in the part of the picture between the
  // fractions x0..x1 across and y0..y1 down.
  template <class F>
  size_t CountWhere(F&& keep, float x0 = 0, float x1 = 1, float y0 = 0, float y1 = 1) const {
    size_t n = 0;
    for (int y = int(y0 * height); y < int(y1 * height); ++y) {
      for (int x = int(x0 * width); x < int(x1 * width); ++x) {
        const unsigned char* p = rgb.get() + (y * width + x) * 3;
        n += keep(p[0], p[1], p[2]) ? 1 : 0;
      }
    }
    return n;
  }
  // Distinct colours, to tell a drawn frame from a cleared one.
  size_t ColourCount() const {
    std::set<uint32_t> colours;
    for (int i = 0; i < width * height; ++i) {
      const unsigned char* p = rgb.get() + i * 3;
      colours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
    }
    return colours.size();
  }
};

Picture Load(const std::string& path) {
  Picture pic;
  int channels = 0;
  pic.rgb.reset(stbi_load(path.c_str(), &pic.width, &pic.height, &channels, 3));
  return pic;
}

// Runs the game in a window on a display of its own; the exit status. The GL
// driver and the desktop bus leak a little at exit, beyond our reach: leak
// checking stays on for every other test, not for this child.
int RunWindowed(const TempDir& dir, const std::string& args, const std::string& env = "") {
  std::string command = env + " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " BUSWAY_XVFB_RUN " -a " BUSWAY_EXE " --data-dir " + dir.File("data") +
                        " " + args + " > " + dir.File("output.txt") + " 2>&1";
  return std::system(command.c_str());
}

TEST(WindowScreenshot, FirstRunSceneIsDrawnAtTheDefaultSize) {
  TempDir dir;
  std::string png = dir.File("out.png");
  ASSERT_EQ(RunWindowed(dir, "--screenshot " + png + " --frames 120"), 0);
  ASSERT_TRUE(std::filesystem::exists(png));
  Picture pic = Load(png);
  ASSERT_TRUE(pic.rgb) << stbi_failure_reason();
  EXPECT_EQ(pic.width, 1280);
  EXPECT_EQ(pic.height, 720);
  EXPECT_GT(pic.ColourCount(), 1u) << "one flat colour: nothing but the clear was drawn";
}

// A cut picture reported as made is worse than none.
TEST(WindowScreenshot, AFullDiskFailsTheRunAndLeavesNoPicture) {
  testing::SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << disk.reason();
  TempDir dir;
  disk.Fill();
  EXPECT_NE(RunWindowed(dir, "--screenshot " + disk.File("out.png") + " --frames 30"), 0);
  EXPECT_FALSE(std::filesystem::exists(disk.File("out.png")));
  std::ifstream output(dir.File("output.txt"));
  std::string said((std::istreambuf_iterator<char>(output)), std::istreambuf_iterator<char>());
  EXPECT_NE(said.find("cannot write the screenshot " + disk.File("out.png")), std::string::npos) << said;
}

TEST(WindowScreenshot, GameplaySceneIsDrawnAtTheAskedSize) {
  TempDir dir;
  std::string png = dir.File("gameplay.png");
  ASSERT_EQ(RunWindowed(dir, "--window-size 800x450 --scene 2 --screenshot " + png + " --frames 60"), 0);
  Picture pic = Load(png);
  ASSERT_TRUE(pic.rgb) << stbi_failure_reason();
  EXPECT_EQ(pic.width, 800);
  EXPECT_EQ(pic.height, 450);
  // A road, a bus and the dashboard: shading and text give far more than a handful of colours.
  EXPECT_GT(pic.ColourCount(), 50u);
}

// The menu's screens, each reached by a script played in the window, at the
// sizes players use.
TEST(WindowScreenshot, MenuScreensAreDrawnAtEverySize) {
  struct Shot {
    const char* script;
    size_t minColours;
  } shots[] = {{"main_panel", 50}, {"level_panel", 20}, {"garage", 50}};
  for (const char* size : {"1280x720", "1920x1080", "800x600"}) {
    for (const Shot& shot : shots) {
      SCOPED_TRACE(std::string(shot.script) + " at " + size);
      TempDir dir;
      std::string png = dir.File("shot.png");
      ASSERT_EQ(RunWindowed(dir, std::string("--scene 1 --window-size ") + size + " --script " BUSWAY_SHOTS_DIR "/" +
                                     shot.script + ".script --screenshot " + png),
                0);
      Picture pic = Load(png);
      ASSERT_TRUE(pic.rgb) << stbi_failure_reason();
      EXPECT_EQ(std::to_string(pic.width) + "x" + std::to_string(pic.height), size);
      EXPECT_GT(pic.ColourCount(), shot.minColours);
      // The level panel is reached by keyboard: its focus frame shows, in a
      // colour nothing else uses, and only there.
      size_t frame = pic.Count(0, 255, 255);
      if (std::string(shot.script) == "level_panel") {
        EXPECT_GT(frame, 400u) << "no focus frame drawn";
        // The stars of levels 1 and 2, pale gold on their amber buttons.
        size_t stars = pic.CountWhere([](int r, int g, int b) { return r > 245 && g > 235 && b > 160 && b < 195; });
        EXPECT_GT(stars, static_cast<size_t>(pic.width * pic.height) / 10000) << "no stars on the level buttons";
      } else {
        EXPECT_EQ(frame, 0u) << "a focus frame with no keyboard in use";
      }
      if (std::string(shot.script) == "garage") {
        // The lock sign's gold body over the dimmed vehicle, right of the menu's column.
        size_t lock = pic.CountWhere([](int r, int g, int b) { return r > 220 && g > 175 && g < 205 && b < 80; },
                                     0.5f, 0.8f, 0.35f, 0.75f);
        EXPECT_GT(lock, static_cast<size_t>(pic.width * pic.height) / 400) << "no lock sign over the locked vehicle";
      }
    }
  }
}

// The same level with the bus driven under the building: the building lets
// the sky through (a pale blend) instead of its solid brown.
TEST(WindowScreenshot, TheBuildingOverTheBendIsSeenThroughFromUnderIt) {
  TempDir dir;
  std::string png = dir.File("under.png");
  ASSERT_EQ(RunWindowed(dir, "--scene 2 --window-size 960x540 --script " BUSWAY_SHOTS_DIR
                             "/under_the_building.script --screenshot " + png),
            0);
  Picture pic = Load(png);
  ASSERT_TRUE(pic.rgb) << stbi_failure_reason();
  auto solidBrown = [](int r, int g, int b) { return r > 90 && r > b + 45 && g > b; };
  auto paleBlend = [](int r, int g, int b) { return r > 120 && std::abs(r - b) < 35 && std::abs(r - g) < 35; };
  // Above the bus, where the building's front stands.
  size_t solid = pic.CountWhere(solidBrown, 0.45f, 0.85f, 0.0f, 0.28f);
  size_t blend = pic.CountWhere(paleBlend, 0.45f, 0.85f, 0.0f, 0.28f);
  EXPECT_GT(blend, 5000u);
  EXPECT_LT(solid, blend / 10);
}

// A level, and the settings panel, at the sizes players use. Each script asserts from the layout, with
// the window's own fonts, that every shown button is on the screen, clear of
// the others and of the level label, and that its caption fits (a run whose
// layout does not fit exits 1); the pictures then show what the layout said.
void CheckGameplayScreens(const char* size) {
  const char* shots[] = {"gameplay_driving", "gameplay_pause", "gameplay_wheel", "gameplay_complete", "settings",
                         "controls", "windscreen"};
  for (const char* shot : shots) {
    {
      SCOPED_TRACE(std::string(shot) + " at " + size);
      TempDir dir;
      std::string png = dir.File("shot.png");
      bool menu = std::string(shot) == "settings" || std::string(shot) == "controls";
      ASSERT_EQ(RunWindowed(dir, std::string(menu ? "--scene 1" : "--scene 2") + " --window-size " + size +
                                     " --script " BUSWAY_SHOTS_DIR "/" + shot + ".script --screenshot " + png),
                0);
      Picture pic = Load(png);
      ASSERT_TRUE(pic.rgb) << stbi_failure_reason();
      EXPECT_EQ(std::to_string(pic.width) + "x" + std::to_string(pic.height), size);
      // The keys' blue, in the top fifth of the picture: the top bar and the dashboard row.
      size_t keys = 0;
      for (int y = 0; y < pic.height / 5; ++y) {
        for (int x = 0; x < pic.width; ++x) {
          const unsigned char* p = pic.rgb.get() + (y * pic.width + x) * 3;
          keys += p[0] == 38 && p[1] == 115 && p[2] == 217;
        }
      }
      size_t frame = pic.Count(0, 255, 255);
      if (menu) continue;  // the settings panel: its layout is what the script checked
      std::string name = shot;
      if (name == "gameplay_pause" || name == "gameplay_complete") {
        if (name == "gameplay_pause") {
          EXPECT_GT(frame, 400u) << "the keys' focus on Resume is not drawn";
        }
        EXPECT_EQ(keys, 0u) << "the panel's shade should dim the driving keys";
      } else {
        EXPECT_GT(keys, static_cast<size_t>(pic.width * pic.height) / 100) << "no top bar or dashboard drawn";
        EXPECT_EQ(frame, 0u);
      }
      if (name == "windscreen") {
        // The mirror's dark frame, in the upper middle of the picture, round a picture of its own.
        auto mirrorFrame = [](int r, int g, int b) { return r == 20 && g == 20 && b == 26; };
        EXPECT_GT(pic.CountWhere(mirrorFrame, 0.3f, 0.7f, 0.2f, 0.45f), static_cast<size_t>(pic.width) / 2)
            << "no rear-view mirror drawn";
        auto cabBoard = [](int r, int g, int b) { return r == 33 && g == 33 && b == 38; };
        EXPECT_GT(pic.CountWhere(cabBoard, 0.0f, 1.0f, 0.85f, 1.0f), static_cast<size_t>(pic.width * pic.height) / 50)
            << "no cab dashboard drawn";
      }
    }
  }
}

// One size a test, so the three run side by side.
TEST(WindowScreenshot, GameplayScreensFitAt800x600) { CheckGameplayScreens("800x600"); }
TEST(WindowScreenshot, GameplayScreensFitAt1280x720) { CheckGameplayScreens("1280x720"); }
TEST(WindowScreenshot, GameplayScreensFitAt1920x1080) { CheckGameplayScreens("1920x1080"); }

// With the player's consent the services show their banners, which the window
// draws over everything; the outcome and pause panels keep their text clear of
// them at the smallest window offered and at the default one (the scripts'
// layout checks look at every banner on show).
void CheckPanelsBesideAdverts(const char* size) {
  for (const char* shot : {"adverts_panels", "adverts_fail"}) {
    SCOPED_TRACE(std::string(shot) + " at " + size);
    TempDir dir;
    int status = RunWindowed(dir, std::string("--window-size ") + size + " --script " BUSWAY_SHOTS_DIR "/" + shot +
                                      ".script --screenshot " + dir.File("shot.png"));
    std::ifstream output(dir.File("output.txt"));
    std::string said((std::istreambuf_iterator<char>(output)), std::istreambuf_iterator<char>());
    EXPECT_EQ(status, 0) << said.substr(said.rfind("script line") == std::string::npos ? said.size() : said.rfind("script line"));
  }
}
TEST(WindowScreenshot, PanelTextStaysClearOfTheAdvertsAt800x600) { CheckPanelsBesideAdverts("800x600"); }
TEST(WindowScreenshot, PanelTextStaysClearOfTheAdvertsAt1280x720) { CheckPanelsBesideAdverts("1280x720"); }

// The window size chosen in the settings is stored and the next launch opens
// at it; a size given on the command line still wins.
TEST(WindowScreenshot, TheStoredWindowSizeAppliesAtStart) {
  TempDir dir;
  std::filesystem::create_directories(dir.File("data"));
  {
    std::ofstream prefs(dir.File("data/prefs.json"));
    prefs << R"({"int": {"WindowWidth": 1024, "WindowHeight": 768, "VSync": 0}, "float": {}, "string": {}})";
  }
  std::string png = dir.File("stored.png");
  ASSERT_EQ(RunWindowed(dir, "--screenshot " + png + " --frames 20"), 0);
  Picture pic = Load(png);
  ASSERT_TRUE(pic.rgb) << stbi_failure_reason();
  EXPECT_EQ(std::to_string(pic.width) + "x" + std::to_string(pic.height), "1024x768");
  ASSERT_EQ(RunWindowed(dir, "--window-size 800x600 --screenshot " + png + " --frames 20"), 0);
  pic = Load(png);
  EXPECT_EQ(std::to_string(pic.width) + "x" + std::to_string(pic.height), "800x600");
}

TEST(WindowScreenshot, AScreenshotNeedsFramesAndAWindow) {
  TempDir dir;
  std::string png = dir.File("never.png");
  EXPECT_NE(RunWindowed(dir, "--screenshot " + png), 0) << "neither --frames nor --script: no last frame to save";
  EXPECT_NE(RunWindowed(dir, "--headless --frames 5 --screenshot " + png), 0) << "headless runs draw nothing";
  EXPECT_FALSE(std::filesystem::exists(png));
}

// Level 5 from its spawn point: the floor all round, the guide arrow before
// the right turn, the building over the bend and the scenery beside the road.
TEST(WindowScreenshot, AShippedLevelShowsItsDressing) {
  TempDir dir;
  std::filesystem::create_directories(dir.File("data"));
  {
    std::ofstream prefs(dir.File("data/prefs.json"));
    prefs << R"({"int": {"Selected Level": 4, "Current Level": 4, "Unlocked Level": 5, "CutScene": 0}})";
  }
  std::string png = dir.File("dressed.png");
  ASSERT_EQ(RunWindowed(dir, "--window-size 960x540 --scene 2 --screenshot " + png + " --frames 180"), 0);
  Picture pic = Load(png);
  ASSERT_TRUE(pic.rgb) << stbi_failure_reason();
  const size_t all = size_t(pic.width) * pic.height;
  // The grass floor, lit: green over red and blue, not bright.
  size_t floor = pic.CountWhere([](int r, int g, int b) { return g > 80 && g < 200 && g > r + 25 && g > b + 40; });
  // The arrow's bright green.
  size_t arrow = pic.CountWhere([](int r, int g, int b) { return g > 190 && r < 120 && g > b + 40; });
  // The building's warm brown, in the band above the road where it stands.
  size_t building =
      pic.CountWhere([](int r, int g, int b) { return r > 90 && r > g + 20 && g > b + 5 && r < 220; }, 0.47f, 0.65f, 0.12f, 0.28f);
  // Tree trunks and crowns, and the houses' walls, beside the road.
  size_t scenery = pic.CountWhere([](int r, int g, int b) { return g > 30 && g < 110 && g > r + 20 && g > b + 15; });
  EXPECT_GT(floor, all / 10);
  EXPECT_GT(arrow, 30u) << "the arrow before the first turn, far down the road from the chase camera";
  EXPECT_GT(building, 500u);
  EXPECT_GT(scenery, 300u);
  // The camera behind the spawn point looks down the road, not over the red end wall.
  size_t wall = pic.CountWhere([](int r, int g, int b) { return r > 150 && g < 70 && b < 70; }, 0, 1, 0.8f, 1);
  EXPECT_LT(wall, 200u);
}

// The second fixture level with stops (tests/scripts/stops/levels) driven up
// to its stop: the stop's yellow bay beside the bus and the blue parking bay
// at the road's end, each in the colour nothing else on that road has.
TEST(WindowScreenshot, AStopAndAParkingBayAreDrawn) {
  TempDir dir;
  std::string assets = dir.File("assets");
  std::filesystem::copy(BUSWAY_SOURCE "/data", assets, std::filesystem::copy_options::recursive);
  std::filesystem::copy(BUSWAY_SOURCE "/tests/scripts/stops/levels", assets + "/levels",
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  std::string png = dir.File("stop.png");
  ASSERT_EQ(RunWindowed(dir, "--scene 2 --window-size 960x540 --script " BUSWAY_SHOTS_DIR "/stop_and_bay.script --screenshot " + png,
                        "BUSWAY_ASSETS=" + assets),
            0);
  Picture pic = Load(png);
  ASSERT_TRUE(pic.rgb) << stbi_failure_reason();
  // The stop's paint is a deeper yellow than the bus (green under three
  // quarters of red); the bay's blue is far bluer than the sky, and counted
  // below the blue keys of the top bar and the dashboard.
  size_t stop = pic.CountWhere([](int r, int g, int b) { return r > 150 && g > r * 0.6f && g < r * 0.76f && b < r * 0.3f; });
  size_t bay = pic.CountWhere([](int r, int g, int b) { return b > r + 70 && b > g + 40 && r < 130; }, 0, 1, 0.3f, 1);
  EXPECT_GT(stop, 5000u);
  EXPECT_GT(bay, 800u);
}

}  // namespace
}  // namespace busway
