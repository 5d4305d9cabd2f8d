/*
 * Exercises Preferences through real files: one instance sets values and saves, then a second one
 * built on the same path loads them and is queried. The fresh object shows that the values came
 * from disk and not from the first one's memory. Damaged input is written by hand, and its fate is
 * read from the directory listing and the log. Later tests go through PlayerPrefs and World, where
 * running a frame makes the save. The last one forks a child that is killed while it saves.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <limits>
#include <filesystem>
#include <fstream>

#include "tests/support/fresh_process.h"
#include "tests/support/small_disk.h"

namespace busway {
namespace {
namespace fs = std::filesystem;
using testing::TempDir;

class PreferencesTest : public testing::EngineTest {
 protected:
  // Binary mode keeps the bytes as given. The stream is a temporary that closes at the end of the
  // statement, so the text is in place before a later Load.
  void Write(const std::string& text) { std::ofstream(dir.File("prefs.json"), std::ios::binary) << text; }
  // rfind with position 0 can only match at the start, so this counts names beginning with the
  // prefix, whatever suffix follows. prefs.json and prefs.json.tmp do not count.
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
  // The stored 0.5 is not converted to 0: a getter of another type returns its fallback.
  EXPECT_EQ(q.GetInt("volume", 7), 7) << "a float is not an int";
  EXPECT_FALSE(q.dirty());
}

TEST_F(PreferencesTest, UnusableFilesAreKeptAsideAndDefaultsUsed) {
  // Each case must end alike: the fallback is returned, one file is set aside and none is left
  // under the original name. In the fifth, 99999999999 is valid JSON but above INT32_MAX,
  // 2147483647.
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
    // Empties the directory so that the next case can again expect exactly one file set aside. The
    // log keeps growing meanwhile, hence the total of six below.
    for (auto& e : fs::directory_iterator(dir.path())) fs::remove(e.path());
  }
  EXPECT_EQ(LogCount("preferences file"), bad.size()) << "one error line each";
}

// Whatever a setter accepts must come back from the file exactly, or the next
// launch reads something else (or refuses the file).
TEST_F(PreferencesTest, AwkwardValuesLoadBackExactly) {
  // The explicit length keeps the byte after the NUL; built from the literal alone, the string
  // would end at "a".
  const std::string nul("a\0b", 3);
  // The ends of the range, a subnormal, and fractions that need enough decimal digits to read back
  // as the same float. 16777215 is 2^24 - 1, the largest odd integer a float can hold.
  const std::vector<std::pair<std::string, float>> floats = {
      {"max", std::numeric_limits<float>::max()},       {"lowest", std::numeric_limits<float>::lowest()},
      {"tiny", std::numeric_limits<float>::denorm_min()}, {"min", std::numeric_limits<float>::min()},
      {"minus zero", -0.0f},                              {"tenth", 0.1f},
      {"third", 1.0f / 3.0f},                             {"big odd", 16777215.0f}};
  const std::vector<std::pair<std::string, int>> ints = {
      {"int max", INT32_MAX}, {"int min", INT32_MIN}, {"zero", 0}, {"", -1}};
  const std::vector<std::pair<std::string, std::string>> strings = {
      {"quotes", "say \"hi\" \\ back\\"}, {"controls", "\t\n\r\x01\x1f"}, {"nul", nul},
      {"unicode ünï 🚌", "日本語 🚍 \u00e9"}, {"empty", ""}, {nul, "key with a nul"},
      {"long", std::string(100000, 'x')}};
  Preferences p(dir.File("prefs.json"));
  for (auto& [k, v] : floats) p.SetFloat(k, v);
  for (auto& [k, v] : ints) p.SetInt(k, v);
  for (auto& [k, v] : strings) p.SetString(k, v);
  ASSERT_TRUE(p.Save());
  Preferences q(dir.File("prefs.json"));
  q.Load();
  ASSERT_EQ(AsideCount(), 0u) << "the saved file was refused";
  for (auto& [k, v] : floats) {
    // Compared by bytes, because == would accept 0.0f for -0.0f. The fallback is not among the
    // test values, so a lost key shows up as a mismatch.
    float got = q.GetFloat(k, 12345.0f);
    EXPECT_EQ(std::memcmp(&got, &v, sizeof v), 0) << k << ": " << got << " for " << v;
  }
  for (auto& [k, v] : ints) EXPECT_EQ(q.GetInt(k, 12345), v) << k;
  for (auto& [k, v] : strings) EXPECT_EQ(q.GetString(k, "absent"), v) << k;
  // The lookups above cover only the keys that were set; equal serialized text also rules out
  // extra ones.
  EXPECT_EQ(q.Serialize(), p.Serialize());
}

TEST_F(PreferencesTest, FloatBeyondTheFloatRangeIsLeftOutAndTheRestStays) {
  // Both numbers are good JSON but lie outside a float's range of about ±3.4028e38. Unlike the bad
  // int in the test above, they cost only their own keys, not the whole file.
  Write(R"({"int": {"Unlocked Level": 7}, "float": {"huge": 1e39, "small": -3.5e38, "ok": 2.5}, "string": {}})");
  Preferences p(dir.File("prefs.json"));
  p.Load();
  EXPECT_EQ(AsideCount(), 0u);
  EXPECT_EQ(p.GetInt("Unlocked Level"), 7);
  EXPECT_EQ(p.GetFloat("ok"), 2.5f);
  EXPECT_FALSE(p.HasKey("huge"));
  EXPECT_FALSE(p.HasKey("small"));
  EXPECT_TRUE(Logged("preferences: float \"huge\" = 1e+39 is beyond the float range"));
  EXPECT_TRUE(Logged("preferences: float \"small\""));
  // The file is rewritten without them, and that file loads clean.
  ASSERT_TRUE(p.Save());
  Preferences q(dir.File("prefs.json"));
  q.Load();
  EXPECT_EQ(q.GetInt("Unlocked Level"), 7);
  // Both lines date from the first load, one for each number. A third would mean the rewritten
  // file still held one of them.
  EXPECT_EQ(LogCount("beyond the float range"), 2u);
}

// Five of the calls must be refused: two keys and one value that are not valid UTF-8, plus
// infinity and NaN, which JSON numbers cannot express. Refusing them at the setter keeps the other
// values saveable.
TEST_F(PreferencesTest, ValuesTheFileCannotHoldAreRefusedAtSet) {
  Preferences p(dir.File("prefs.json"));
  p.SetInt("kept", 1);
  p.SetInt(std::string("bad\xff key"), 2);
  p.SetFloat("inf", std::numeric_limits<float>::infinity());
  p.SetFloat("nan", std::nanf(""));
  p.SetString("latin1", std::string("caf\xe9"));
  p.SetString(std::string("\xc0\xaf"), "overlong slash as a key");
  p.SetFloat("kept float", 1.5f);
  p.SetString("kept", "now a text");  // a type change of a good key still works
  EXPECT_EQ(LogCount("refused"), 5u);
  ASSERT_TRUE(p.Save());
  Preferences q(dir.File("prefs.json"));
  q.Load();
  EXPECT_EQ(q.GetString("kept"), "now a text");
  EXPECT_EQ(q.GetFloat("kept float"), 1.5f);
  for (const char* k : {"inf", "nan", "latin1"}) EXPECT_FALSE(q.HasKey(k)) << k;
}

TEST_F(PreferencesTest, ADocumentTooLargeToLoadIsNotWritten) {
  Preferences p(dir.File("prefs.json"));
  p.SetInt("Unlocked Level", 4);
  ASSERT_TRUE(p.Save());
  // Five strings of a quarter of the limit make 5/4 of it, so the document is too large although
  // each string alone would fit.
  for (int i = 0; i < 5; ++i) p.SetString("blob " + std::to_string(i), std::string(Preferences::kMaxFileBytes / 4, 'x'));
  EXPECT_FALSE(p.Save());
  EXPECT_FALSE(p.Save());
  EXPECT_EQ(LogCount("preferences not saved"), 1u) << "said once, not at every frame's save";
  Preferences q(dir.File("prefs.json"));
  q.Load();
  EXPECT_EQ(q.GetInt("Unlocked Level"), 4) << "the last good file stays";
  EXPECT_EQ(AsideCount(), 0u);
}

TEST_F(PreferencesTest, TemporaryFileOfACutSaveIsRemovedAtLoad) {
  // Half a document under the temporary name, beside a complete main file. Load must read the main
  // file and delete the other.
  std::ofstream(dir.File("prefs.json.tmp")) << "{\"int\": {\"half";
  Write(R"({"int": {"a": 5}})");
  Preferences p(dir.File("prefs.json"));
  p.Load();
  EXPECT_FALSE(fs::exists(dir.File("prefs.json.tmp")));
  EXPECT_EQ(p.GetInt("a"), 5);
  EXPECT_TRUE(Logged("left by a save that did not finish"));
}

TEST_F(PreferencesTest, AFifoInPlaceOfTheFileIsSetAsideWithoutBlocking) {
  // Opening a FIFO for reading normally waits for a writer, and none exists here, so a plain open
  // would hang the test.
  ASSERT_EQ(mkfifo(dir.File("prefs.json").c_str(), 0600), 0);
  Preferences p(dir.File("prefs.json"));
  p.Load();  // blocked for good before
  EXPECT_TRUE(Logged("not a regular file"));
  EXPECT_EQ(AsideCount(), 1u);
}

TEST_F(PreferencesTest, WorldSavesAtEndOfFrameWhenSomethingChanged) {
  World::Get().set_prefs(Preferences(dir.File("prefs.json")));
  PlayerPrefs::SetInt("Unlocked Level", 2);
  // Setting a value changes memory only; the frame run next does the writing.
  EXPECT_FALSE(fs::exists(dir.File("prefs.json")));
  Frames(1);
  Preferences q(dir.File("prefs.json"));
  q.Load();
  EXPECT_EQ(q.GetInt("Unlocked Level"), 2);
}

// The player goes on playing on a full disk: one error line for the cause,
// the values kept, and the save goes through at the first try after room came back.
TEST_F(PreferencesTest, AFullDiskIsSaidOnceAndTheSaveIsMadeOnceThereIsRoom) {
  testing::SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << disk.reason();
  World::Get().set_prefs(Preferences(disk.File("prefs.json")));
  PlayerPrefs::SetInt("Unlocked Level", 2);
  // This save succeeds while there is room, and gives the test a good file that the failing saves
  // must leave alone.
  Frames(1);
  disk.Fill();
  // A new value in each frame keeps the preferences changed, so a save that logged at every
  // attempt would far exceed the single line expected.
  for (int i = 0; i < 800; ++i) {
    PlayerPrefs::SetInt("Coins", i);
    Frames(1);
  }
  EXPECT_EQ(LogCount("cannot save preferences"), 1u);
  EXPECT_NE(World::Get().prefs().saveFailure().find("No space left on device"), std::string::npos);
  Preferences onDisk(disk.File("prefs.json"));
  onDisk.Load();
  EXPECT_EQ(onDisk.GetInt("Unlocked Level"), 2) << "what was saved before stays";

  disk.Free();
  // No value is set after the disk is freed: the retry alone must write the pending 799. The extra
  // 0.1 s carries the run past the retry interval.
  RunFor(Preferences::kRetrySeconds + 0.1);
  EXPECT_TRUE(World::Get().prefs().saveFailure().empty());
  EXPECT_TRUE(Logged("preferences saved again"));
  Preferences after(disk.File("prefs.json"));
  after.Load();
  EXPECT_EQ(after.GetInt("Coins"), 799);
}

// A child process saves in a loop, alternating two complete sets of values; it is
// killed at arbitrary moments. Whatever is left must read back as one set or the other.
TEST_F(PreferencesTest, KillDuringSaveLeavesOldOrNewFile) {
  const std::string path = dir.File("prefs.json");
  for (int round = 0; round < 20; ++round) {
    // The child never leaves its loop, so it cannot return into the test framework; only SIGKILL
    // ends it.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Preferences p(path);
      for (int i = 0;; ++i) {
        // All 200 keys get the same number in one pass, 2222 when i is even and 1111 when it is
        // odd. A file mixing two passes would therefore hold both numbers.
        int v = i % 2 ? 1111 : 2222;
        for (int k = 0; k < 200; ++k) p.SetInt("key " + std::to_string(k), v);
        p.Save();
      }
    }
    // The delay grows from 1 ms in round 0 to 29.5 ms in round 19, so the kill lands at different
    // points of the save loop.
    usleep(1000 + 1500 * round);
    kill(child, SIGKILL);
    int status = 0;
    // Waiting for the child's end makes sure that no writer is left when the file is read.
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
