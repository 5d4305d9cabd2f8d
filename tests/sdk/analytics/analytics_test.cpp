/*
 * Checks an Analytics client by what it leaves in its file, its memory and the log. The fixture
 * points a client at a fresh folder; tests log events, then read the file back through Lines(),
 * one JSON object per line. A second client on the same folder plays the next launch: it appends
 * to the file but starts with an empty memory. Writing is made to fail with a full disk and a
 * folder that is really a file, and the limits on names and values are tried from both sides.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "sdk/analytics/analytics.h"
#include "tests/support/fresh_process.h"
#include "tests/support/small_disk.h"

namespace busway {
namespace {
using nlohmann::json;
using testing::TempDir;

class AnalyticsTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    analytics.set_folder(dir.path());
  }
  // Reads the file anew at each call, so a test can look again after more events. A missing file
  // gives an empty list, and a torn line makes json::parse throw, which fails the test.
  std::vector<json> Lines() const {
    std::vector<json> lines;
    std::ifstream in(dir.File(Analytics::kFileName));
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
  }
  TempDir dir;
  Analytics analytics;
};

TEST_F(AnalyticsTest, WritesOneStampedLinePerEventAndRemembersIt) {
  Frames(30);  // half a second on the manual clock
  ASSERT_TRUE(analytics.LogEvent("SDK_3_InterFailtoLoad"));
  ASSERT_TRUE(analytics.LogEvent("level_end", {{"mode", "Pro"}, {"level", 3}, {"seconds", 41.5}}));
  ASSERT_TRUE(analytics.SetUserProperty("vehicle", "Bus"));

  auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  // The .5 comes from the 30 frames run before the event, each 1/60 of a second.
  EXPECT_EQ(lines[0], json::parse(R"({"time": 1767225600.5, "event": "SDK_3_InterFailtoLoad"})"));
  EXPECT_EQ(lines[1]["params"], json::parse(R"({"mode": "Pro", "level": 3, "seconds": 41.5})"));
  // The comparison above would pass for 3.0 too, since the JSON library holds 3 and 3.0 equal.
  // Only this check shows that the integer kept its type.
  EXPECT_TRUE(lines[1]["params"]["level"].is_number_integer());
  EXPECT_EQ(lines[2]["userProperty"], "vehicle");
  EXPECT_EQ(lines[2]["value"], "Bus");

  EXPECT_TRUE(analytics.WasSent("level_end"));
  EXPECT_FALSE(analytics.WasSent("level_start"));
  EXPECT_EQ(analytics.sentEvents().size(), 2u) << "user properties are not events";
}

// A full disk: no half line for the next launch to write onto, an event that
// did not go in is not reported sent, and it goes in first once there is room.
TEST_F(AnalyticsTest, AFullDiskLeavesNoHalfLineAndTheEventWaitsForRoom) {
  testing::SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << disk.reason();
  analytics.set_folder(disk.path());
  ASSERT_TRUE(analytics.LogEvent("first"));
  disk.Fill();
  std::string campaign(100, 'c');  // the longest text a parameter keeps
  int refused = 0;
  for (int i = 0; i < 60; ++i) refused += analytics.LogEvent("cp_" + std::to_string(i), {{"campaign", campaign}}) ? 0 : 1;
  EXPECT_GT(refused, 0) << "the disk never filled";
  // One message covers the whole outage, however many events were refused.
  EXPECT_EQ(LogCount("cannot write to " + disk.File(Analytics::kFileName)), 1u);
  std::ifstream before(disk.File(Analytics::kFileName));
  std::string text((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n') << "half a line was left";

  disk.Free();
  EXPECT_TRUE(analytics.LogEvent("after"));
  // Plays the next launch. Had a partial line been left, this client's event would be glued to it
  // and the parse below would throw.
  Analytics nextRun;
  nextRun.set_folder(disk.path());
  nextRun.LogEvent("next_run");
  std::ifstream in(disk.File(Analytics::kFileName));
  std::vector<std::string> events;
  for (std::string line; std::getline(in, line);) events.push_back(json::parse(line)["event"]);
  // One for "first", 60 from the loop, then "after" and "next_run": 1 + 60 + 2 = 63. So cp_i sits
  // at index i + 1, whether it was written at once or had to wait.
  ASSERT_EQ(events.size(), 63u) << "every event reached the file, each on a line of its own";
  EXPECT_EQ(events[1], "cp_0");
  EXPECT_EQ(events[60], "cp_59");
  EXPECT_EQ(events[61], "after");
  EXPECT_EQ(events[62], "next_run");
}

TEST_F(AnalyticsTest, ALinkAtTheFileIsMovedAsideAndNeverWrittenThrough) {
  TempDir outside;
  std::ofstream(outside.File("victim")) << "theirs\n";
  std::filesystem::create_symlink(outside.File("victim"), dir.File(Analytics::kFileName));
  EXPECT_TRUE(analytics.LogEvent("after_link"));
  std::ifstream victim(outside.File("victim"));
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(victim)), std::istreambuf_iterator<char>()), "theirs\n");
  EXPECT_FALSE(std::filesystem::is_symlink(dir.File(Analytics::kFileName)));
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0]["event"], "after_link");
  EXPECT_TRUE(Logged("a link, not a regular file; kept as"));
}

TEST_F(AnalyticsTest, AppendsToWhatEarlierRunsWrote) {
  analytics.LogEvent("first_run");
  Analytics nextRun;
  nextRun.set_folder(dir.path());
  nextRun.LogEvent("second_run");
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "first_run");
  EXPECT_EQ(lines[1]["event"], "second_run");
  EXPECT_FALSE(nextRun.WasSent("first_run")) << "the memory is of this run only";
}

TEST_F(AnalyticsTest, RefusesBadEventNames) {
  std::string longest(40, 'a');
  for (std::string name : {std::string(""), std::string("1st_event"), std::string("_hidden"),
                           std::string("has space"), std::string("CP_Inter_city-coach_Shown"), std::string("caf\xc3\xa9"),
                           longest + "b"}) {
    SCOPED_TRACE(name);
    log_->Clear();
    EXPECT_FALSE(analytics.LogEvent(name));
    EXPECT_TRUE(Logged("error: analytics event " + Analytics::Quoted(name) + " refused"));
    // A refused name is not remembered either, unlike a valid event that merely failed to reach
    // the file.
    EXPECT_FALSE(analytics.WasSent(name));
  }
  EXPECT_TRUE(Lines().empty());
  EXPECT_TRUE(analytics.LogEvent(longest));
  EXPECT_FALSE(analytics.SetUserProperty(std::string(25, 'p'), "x"));
  EXPECT_FALSE(analytics.SetUserProperty("vehicle", std::string(37, 'v')));
  EXPECT_EQ(Lines().size(), 1u);
}

TEST(AnalyticsNames, RefusedNamesAreShownSoTheyCannotForgeLogLines) {
  struct QuoteCase {
    std::string name, shown;
  };
  // Escaping works byte by byte, so the two UTF-8 bytes of the accented letter give two escapes.
  // Inner quotes are escaped as well, which leaves the closing quote unmistakable. The 70-letter
  // name is cut to 64 letters plus three dots.
  const QuoteCase cases[] = {
      {"plain_name", "\"plain_name\""},
      {"two\nlines", "\"two\\x0alines\""},
      {"say \"hi\"", "\"say \\x22hi\\x22\""},
      {"caf\xc3\xa9", "\"caf\\xc3\\xa9\""},
      {std::string(70, 'x'), "\"" + std::string(64, 'x') + "...\""},
  };
  for (const QuoteCase& c : cases) EXPECT_EQ(Analytics::Quoted(c.name), c.shown);
}

TEST_F(AnalyticsTest, BadParametersAreDroppedAndTheEventStillGoesOut) {
  // Two of the four survive: a space spoils the second name and JSON has no form for NaN, while
  // the 150-letter text is shortened, not dropped.
  std::vector<EventParameter> params = {{"ok", 1}, {"bad name", 2}, {"nan", std::nan("")}, {"text", std::string(150, 't')}};
  ASSERT_TRUE(analytics.LogEvent("with_params", params));
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["params"].size(), 2u);
  EXPECT_EQ(lines[0]["params"]["ok"], 1);
  EXPECT_EQ(lines[0]["params"]["text"].get<std::string>().size(), Analytics::kMaxTextLength);
  EXPECT_TRUE(Logged("parameter \"bad name\" dropped"));
  EXPECT_TRUE(Logged("parameter \"nan\" dropped"));

  std::vector<EventParameter> many;
  for (int i = 0; i < 30; ++i) many.emplace_back("p" + std::to_string(i), i);
  ASSERT_TRUE(analytics.LogEvent("many_params", many));
  EXPECT_EQ(Lines()[1]["params"].size(), Analytics::kMaxParameters);
}

TEST_F(AnalyticsTest, NothingIsSentWhileCollectionIsOff) {
  analytics.SetAnalyticsCollectionEnabled(false);
  EXPECT_FALSE(analytics.LogEvent("while_off"));
  EXPECT_FALSE(analytics.SetUserProperty("vehicle", "Bus"));
  EXPECT_FALSE(analytics.WasSent("while_off"));
  analytics.SetAnalyticsCollectionEnabled(true);
  EXPECT_TRUE(analytics.LogEvent("while_on"));
  // One line, not two: an event logged while collection is off is discarded, not held back until
  // it is switched on again.
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0]["event"], "while_on");
}

TEST_F(AnalyticsTest, AnUnwritableFolderIsLoggedOnceAndEventsStayInMemory) {
  std::ofstream(dir.File("not-a-folder")) << "x";
  // A regular file in the folder's place stops every user, root included; a read-only folder would
  // not stop root.
  analytics.set_folder(dir.File("not-a-folder"));
  EXPECT_FALSE(analytics.LogEvent("one")) << "an event that reached no file is not reported as stored";
  EXPECT_FALSE(analytics.LogEvent("two"));
  EXPECT_EQ(LogCount("for analytics"), 1u);
  // The return value speaks for the file and WasSent() for this run's memory, so the same event
  // gives false there and true here.
  EXPECT_TRUE(analytics.WasSent("two"));
}

TEST_F(AnalyticsTest, TheProcessClientStartsFreshInEveryTest) {
  Analytics& shared = Analytics::DefaultInstance();
  shared.SetAnalyticsCollectionEnabled(false);
  shared.SetAnalyticsCollectionEnabled(true);
  shared.LogEvent("from_shared");
  EXPECT_TRUE(shared.WasSent("from_shared"));
  // Clears the shared client in place: the reference taken before the reset is still used after
  // it, and finds neither the event nor a file path.
  testing::ResetProcessState();
  EXPECT_FALSE(shared.WasSent("from_shared"));
  EXPECT_TRUE(shared.filePath().empty());
}

}  // namespace
}  // namespace busway
