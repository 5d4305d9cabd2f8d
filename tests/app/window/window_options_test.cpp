/*
 * Checks which size strings ParseWindowSize accepts and which combinations of window flags get
 * through the command line. The flag test builds a new CLI app for each case, lets AddWindowFlags
 * add its options, parses the arguments and compares success or failure with the table.
 */
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include "app/window/window_options.h"

namespace busway {
namespace {

TEST(WindowOptions, SizesAreTwoWholePositiveNumbers) {
  auto size = ParseWindowSize("1280x720");
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 1280);
  EXPECT_EQ(size->height, 720);
  EXPECT_TRUE(ParseWindowSize("640X480"));
  EXPECT_TRUE(ParseWindowSize("16384x1"));
  // Each side must lie in 1..16384: 16384x1 passes above and 16385x720 fails here. The
  // eleven-digit width must be refused, not wrapped into a small number.
  for (const char* bad : {"", "1280", "1280x", "x720", "0x720", "1280x0", "-5x720", "12.5x720", "1280x720x3",
                          " 1280x720", "1280 x 720", "16385x720", "99999999999x720", "axb"}) {
    EXPECT_FALSE(ParseWindowSize(bad)) << '"' << bad << '"';
  }
}

TEST(WindowOptions, CommandLineFlags) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
  } cases[] = {
      {{"--window-size", "800x600"}, true},
      {{"--window-size", "800by600"}, false},
      {{"--frames", "10", "--screenshot", "out.png"}, true},
      {{"--script", "menu.script", "--screenshot", "out.png"}, true},       // the frame the script ends on
      {{"--screenshot", "out.png"}, false},                                // no last frame to save
      {{"--headless", "--frames", "10", "--screenshot", "out.png"}, false},  // nothing is drawn
  };
  for (const Case& c : cases) {
    CLI::App cli;
    bool headless = false;
    int frames = 0;
    std::string script;
    // Declared here because AddWindowFlags does not add them; CLI11 throws when the same option
    // name is added twice.
    cli.add_flag("--headless", headless);
    cli.add_option("--frames", frames);
    cli.add_option("--script", script);
    WindowOptions options;
    AddWindowFlags(cli, options);
    std::vector<std::string> reversed(c.args.rbegin(), c.args.rend());  // CLI11 takes them last first
    bool parsed = true;
    try {
      cli.parse(reversed);
    } catch (const CLI::ParseError&) {
      // CLI11 reports refused arguments by throwing, so a ParseError is the expected outcome for
      // half of the cases.
      parsed = false;
    }
    EXPECT_EQ(parsed, c.ok) << c.args.front() << " " << c.args.back();
    if (parsed && c.args.front() == "--window-size") {
      EXPECT_EQ(options.size.width, 800);
    }
    if (parsed && c.args.back() == "out.png") {
      EXPECT_EQ(options.screenshot, "out.png");
    }
  }
}

}  // namespace
}  // namespace busway
