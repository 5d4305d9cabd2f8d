// What the game's two ways of writing a file do with a planted link, a device
// node and a full disk.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/append_file.h"
#include "engine/core/durable_file.h"
#include "tests/support/fresh_process.h"
#include "tests/support/small_disk.h"

namespace busway {
namespace {
namespace fs = std::filesystem;

// A file that is missing or cannot be opened reads as an empty string, the same as an empty file.
// Links are followed.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DurableWrite, ALinkBesideOrAtTheFileNeverSendsTheWriteOutside) {
  testing::TempDir outside, folder;
  std::string victim = outside.File("victim");
  std::string path = folder.File("prefs.json");
  // First a link where a temporary with a fixed suffix would go, then one at the file itself. In
  // both rounds the write must succeed and the link's target keep its text.
  for (const std::string& link : {path + ".tmp", path}) {
    SCOPED_TRACE(link);
    // The unnamed stream closes at the end of the statement, so the text is in the file before the
    // write under test begins.
    std::ofstream(victim) << "theirs";
    // The first round has nothing to remove, which is no error; the second clears the file the
    // first one wrote, or symlink would fail on the taken name.
    fs::remove(path);
    ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);
    DurableWriteResult written = WriteFileDurably(path, "ours");
    ASSERT_TRUE(written) << written.What();
    EXPECT_EQ(Read(victim), "theirs");
    EXPECT_EQ(Read(path), "ours");
    EXPECT_FALSE(fs::is_symlink(path)) << "the link itself gave way to the file";
    // Clears whatever is still at that name, so that the second round has only the link at the
    // path.
    fs::remove(path + ".tmp");
  }
}

TEST(DurableWrite, AnythingButARegularFileIsRefusedWhereOnlyOneMayBeReplaced) {
  testing::TempDir folder;
  std::ofstream(folder.File("victim")) << "theirs";
  // This link leads to a regular file and is refused all the same: the path itself is judged, not
  // what it points to. Without RegularOnly, a link at the path is replaced.
  ASSERT_EQ(::symlink(folder.File("victim").c_str(), folder.File("link").c_str()), 0);
  ASSERT_EQ(::mkfifo(folder.File("fifo").c_str(), 0600), 0);
  fs::create_directory(folder.File("dir"));
  struct Case {
    std::string path;
    const char* said;
  } cases[] = {
      {"/dev/null", "not a regular file"},
      {folder.File("fifo"), "not a regular file"},
      {folder.File("dir"), "a folder"},
      {folder.File("link"), "a link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    DurableWriteResult written = WriteFileDurably(c.path, "ours", ExistingTarget::RegularOnly);
    EXPECT_FALSE(written);
    EXPECT_NE(written.What().find(c.path + ": " + c.said), std::string::npos) << written.What();
  }
  // A refusal must also leave the thing where it was: a failure reported after the node had been
  // replaced would show here.
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_TRUE(fs::is_fifo(folder.File("fifo")));
  EXPECT_TRUE(fs::is_symlink(folder.File("link")));
  EXPECT_EQ(Read(folder.File("victim")), "theirs");
  // The same mode does replace a regular file that already exists, so the refusals above come from
  // the kind of file and not from its being there.
  EXPECT_TRUE(WriteFileDurably(folder.File("victim"), "ours", ExistingTarget::RegularOnly));
  EXPECT_EQ(Read(folder.File("victim")), "ours");
}

TEST(DurableWrite, AFileOfTheUsersAtTheTemporaryNameIsLeftAlone) {
  testing::TempDir folder;
  std::ofstream(folder.File("track.json.tmp")) << "theirs";
  // The writer has to find another name for its own temporary, as both files must be there
  // afterwards.
  ASSERT_TRUE(WriteFileDurably(folder.File("track.json"), "ours"));
  EXPECT_EQ(Read(folder.File("track.json.tmp")), "theirs");
  EXPECT_EQ(Read(folder.File("track.json")), "ours");
}

TEST(DurableWrite, AFullDiskKeepsTheOldFileWholeAndLeavesNoTemporary) {
  testing::SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << disk.reason();
  std::string path = disk.File("prefs.json");
  // Written while there is still room; the failed write below has to leave this text in place.
  ASSERT_TRUE(WriteFileDurably(path, "old"));
  disk.Fill();
  DurableWriteResult written = WriteFileDurably(path, std::string(8192, 'n'));
  EXPECT_FALSE(written);
  EXPECT_NE(written.What().find("No space left on device"), std::string::npos) << written.What();
  EXPECT_EQ(Read(path), "old");
  // Zero means the cleanup found nothing to remove, so the failed write took its own temporary
  // away.
  EXPECT_EQ(RemoveStaleTemporaries(path), 0);
}

TEST(AppendFile, RefusesALinkAFifoAndADevice) {
  testing::TempDir outside, folder;
  std::ofstream(outside.File("victim")) << "theirs\n";
  ASSERT_EQ(::symlink(outside.File("victim").c_str(), folder.File("analytics.jsonl").c_str()), 0);
  ASSERT_EQ(::mkfifo(folder.File("fifo").c_str(), 0600), 0);
  // /dev/full can be opened and fails only at a write, so the refusal has to come from a look at
  // the kind of file during Open.
  for (const std::string& path : {folder.File("analytics.jsonl"), folder.File("fifo"), std::string("/dev/full")}) {
    SCOPED_TRACE(path);
    AppendFile file;
    std::string why;
    EXPECT_FALSE(file.Open(path, &why));  // a fifo without a reader blocked this open for good
    EXPECT_FALSE(why.empty());
  }
  EXPECT_EQ(Read(outside.File("victim")), "theirs\n");
}

TEST(AppendFile, ARecordThatDoesNotFitIsTakenOffWholeAndTheNextOneStartsClean) {
  testing::SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << disk.reason();
  std::string path = disk.File("analytics.jsonl");
  AppendFile file;
  ASSERT_TRUE(file.Open(path));
  ASSERT_TRUE(file.Append("{\"event\":\"first\"}\n"));
  // The first record takes 18 bytes and the next one 6013. With pages of 4096 bytes, 4078 of those
  // could still go in before the disk reports that it is full.
  disk.Fill();
  std::string why;
  // Part of it fits in the page the first record began: that part must go.
  EXPECT_FALSE(file.Append("{\"event\":\"" + std::string(6000, 'x') + "\"}\n", &why));
  EXPECT_NE(why.find("No space left"), std::string::npos) << why;
  EXPECT_EQ(Read(path), "{\"event\":\"first\"}\n");
  // The same open file goes on: a failed append needs no new Open, and the next record starts
  // right behind the first.
  disk.Free();
  EXPECT_TRUE(file.Append("{\"event\":\"second\"}\n"));
  EXPECT_EQ(Read(path), "{\"event\":\"first\"}\n{\"event\":\"second\"}\n");
}

TEST(AppendFile, AFileTornByACrashGetsALineBreakBeforeTheNextRecord) {
  testing::TempDir folder;
  // The last line has no line break, as when a write stops halfway. Without one added, "next"
  // would join the torn record and both would be lost to a reader that goes line by line.
  std::ofstream(folder.File("log")) << "whole\n{\"event\":\"SDK";
  AppendFile file;
  ASSERT_TRUE(file.Open(folder.File("log")));
  ASSERT_TRUE(file.Append("next\n"));
  // The break is added once only; a second one would show as an empty line between the last two
  // records.
  ASSERT_TRUE(file.Append("last\n"));
  EXPECT_EQ(Read(folder.File("log")), "whole\n{\"event\":\"SDK\nnext\nlast\n");
}

}  // namespace
}  // namespace busway
