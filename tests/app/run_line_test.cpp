#include "app/script/run_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace busway {
namespace {

using Words = std::vector<std::string>;

class RunLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("busway-run-line-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string Script(const std::string& text) {
    std::string path = (folder_ / "play.script").string();
    std::ofstream(path) << text;
    return path;
  }

  std::filesystem::path folder_;
};

TEST_F(RunLineTest, TheScriptsRunLineComesBeforeTheCommandLineWhichWins) {
  std::string script = Script("frames 1\n# run: --scene 1 --config @SCRIPT_DIR@/fixtures/c.json --seed 4\nwait 1\n");
  std::string fixture = std::filesystem::absolute(folder_).string() + "/fixtures/c.json";
  struct Case {
    const char* name;
    Words args;
    Words want;
  };
  const std::vector<Case> cases = {
      {"the run line first, its folder filled in",
       {"--headless", "--script", script},
       {"--scene", "1", "--config", fixture, "--seed", "4", "--headless", "--script", script}},
      {"an option on the command line leaves the run line's out, with its value",
       {"--headless", "--config=mine.json", "--script", script, "--scene", "2"},
       {"--seed", "4", "--headless", "--config=mine.json", "--script", script, "--scene", "2"}},
      {"--script=FILE is read too",
       {"--script=" + script, "--seed", "9"},
       {"--scene", "1", "--config", fixture, "--script=" + script, "--seed", "9"}},
      {"no script: the command line alone", {"--headless", "--frames", "3"}, {"--headless", "--frames", "3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WithScriptRunLine(c.args), c.want);
  }
}

TEST_F(RunLineTest, AScriptWithoutARunLineOrNotThereAddsNothing) {
  std::string script = Script("# A script about nothing\nframes 1\n#run: --scene 2\n");
  EXPECT_EQ(ScriptRunArguments(script), Words{}) << "only \"# run: \" at the start of a line counts";
  EXPECT_EQ(ScriptRunArguments((folder_ / "missing.script").string()), Words{});
  EXPECT_EQ(WithScriptRunLine({"--script", script}), (Words{"--script", script}));
}

}  // namespace
}  // namespace busway
