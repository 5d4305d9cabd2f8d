/*
 * Checks that both log sinks stay bounded while lines keep coming. The memory sink drops its
 * oldest lines and counts them; the file sink moves a full file to ".1" and starts afresh, so at
 * most two files remain.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/fresh_process.h"

namespace busway {
namespace {

TEST(MemorySink, KeepsTheLastLinesOnly) {
  MemorySink sink(3);
  for (int i = 0; i < 10; ++i) sink.Write(LogLevel::Info, "line " + std::to_string(i));
  EXPECT_EQ(sink.Lines(), (std::vector<std::string>{"line 7", "line 8", "line 9"}));
  EXPECT_EQ(sink.dropped(), 7u);
  EXPECT_FALSE(sink.Contains("line 6"));
}

TEST(FileSink, RotatesPastItsSizeKeepingOneOldFile) {
  testing::TempDir dir;
  const std::string path = dir.File("busway.log");
  std::ofstream(path) << "from an earlier run\n";  // counts toward the size
  {
    // The sink lives in a block of its own, so it is destroyed before the files are measured and
    // read.
    FileSink sink(path, 100);
    ASSERT_TRUE(sink.ok());
    for (int i = 0; i < 30; ++i) sink.Write(LogLevel::Info, "line " + std::to_string(i) + " of the run");
  }
  auto read = [](const std::string& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
  EXPECT_LE(std::filesystem::file_size(path), 100u);
  EXPECT_LE(std::filesystem::file_size(path + ".1"), 100u);
  EXPECT_FALSE(std::filesystem::exists(path + ".2"));
  std::string last = read(path);
  EXPECT_NE(last.find("line 29 of the run\n"), std::string::npos);
  // Nothing between the two files is lost: the newest lines run on from .1 into the file.
  std::string both = read(path + ".1") + last;
  for (int i = 29; i >= 29 - 5; --i) EXPECT_NE(both.find("line " + std::to_string(i) + " "), std::string::npos) << i;
}

}  // namespace
}  // namespace busway
