#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "tests/support/fresh_process.h"

namespace busway {
namespace {
namespace fs = std::filesystem;
using testing::TempDir;

class PreferencesTest : public testing::EngineTest {
 protected:
  void Write(const std::string& text) { std::ofstream(dir.File("prefs.json"), std::ios::binary) << text; }
  size_t AsideCount() {
    size_t n = 0;
    for (auto& e : fs::directory_iterator(dir.path())) {
      if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) ++n;
    }
    return n;
  }
  TempDir dir;
};

TEST_F(PreferencesTest, RoundTripKeepsTypesAndExactKeys) {
  Preferences p(dir.File("prefs.json"));
  p.SetInt("Current Level", 3);
  p.SetInt("CurrentReverseLevel", 9);
  p.SetFloat("volume", 0.5f);
  p.SetString("name", "bus \"42\"");
  ASSERT_TRUE(p.Save());
  Preferences q(dir.File("prefs.json"));
  q.Load();
  EXPECT_EQ(q.GetInt("Current Level"), 3);
  EXPECT_EQ(q.GetInt("CurrentReverseLevel"), 9);
  EXPECT_EQ(q.GetInt("current level", -1), -1) << "keys differing in case are different keys";
  EXPECT_FLOAT_EQ(q.GetFloat("volume"), 0.5f);
  EXPECT_EQ(q.GetString("name"), "bus \"42\"");
  EXPECT_EQ(q.GetInt("volume", 7), 7) << "a float is not an int";
  EXPECT_FALSE(q.dirty());
}

TEST_F(PreferencesTest, UnusableFilesAreKeptAsideAndDefaultsUsed) {
  const std::vector<std::string> bad = {
      R"({"int": {"a": 1)",                  // truncated
      "not json at all",                      // not JSON
      R"(["int", 1])",                        // wrong shape
      R"({"int": {"a": "one"}})",             // wrong type
      R"({"int": {"a": 99999999999}})",       // past 32 bits
      std::string(Preferences::kMaxFileBytes + 10, ' '),  // huge
  };
  for (size_t i = 0; i < bad.size(); ++i) {
    Write(bad[i]);
    Preferences p(dir.File("prefs.json"));
    p.Load();
    EXPECT_EQ(p.GetInt("a", -1), -1) << "case " << i;
    EXPECT_EQ(AsideCount(), 1u) << "case " << i;
    EXPECT_FALSE(fs::exists(dir.File("prefs.json"))) << "case " << i;
    for (auto& e : fs::directory_iterator(dir.path())) fs::remove(e.path());
  }
  EXPECT_EQ(LogCount("preferences file"), bad.size()) << "one error line each";
}

TEST_F(PreferencesTest, WorldSavesAtEndOfFrameWhenSomethingChanged) {
  World::Get().set_prefs(Preferences(dir.File("prefs.json")));
  PlayerPrefs::SetInt("Unlocked Level", 2);
  EXPECT_FALSE(fs::exists(dir.File("prefs.json")));
  Frames(1);
  Preferences q(dir.File("prefs.json"));
  q.Load();
  EXPECT_EQ(q.GetInt("Unlocked Level"), 2);
}

// A child process saves in a loop, alternating two complete sets of values; it is
// killed at arbitrary moments. Whatever is left must read back as one set or the other.
TEST_F(PreferencesTest, KillDuringSaveLeavesOldOrNewFile) {
  const std::string path = dir.File("prefs.json");
  for (int round = 0; round < 20; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Preferences p(path);
      for (int i = 0;; ++i) {
        int v = i % 2 ? 1111 : 2222;
        for (int k = 0; k < 200; ++k) p.SetInt("key " + std::to_string(k), v);
        p.Save();
      }
    }
    usleep(1000 + 1500 * round);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (!fs::exists(path)) continue;  // killed before the first rename
    Preferences q(path);
    q.Load();
    int first = q.GetInt("key 0", -1);
    ASSERT_TRUE(first == 1111 || first == 2222) << "round " << round;
    for (int k = 0; k < 200; ++k) ASSERT_EQ(q.GetInt("key " + std::to_string(k), -1), first) << "round " << round;
    EXPECT_EQ(AsideCount(), 0u);
  }
  EXPECT_FALSE(Logged("unusable"));
}

}  // namespace
}  // namespace busway
