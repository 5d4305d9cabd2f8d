/*
 * Checks the gates that outside text passes on its way in: reading a file whole, parsing it as
 * JSON and testing bytes for UTF-8. A refusal is expected to say what was wrong and to leave the
 * caller's output untouched, so the tests fill the output beforehand and look at it again
 * afterwards. Limits on size and nesting are tried on both sides of their edge.
 */
#include "engine/core/json_input.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/support/fresh_process.h"

namespace busway {
namespace {
using nlohmann::json;

// Nested(2) gives "[[]]": balanced and well formed, so depth is the one thing that can be wrong
// with it.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(ParseJson, RefusalsNameTheMember) {
  struct Case {
    std::string text;
    std::string error;  // "" when the text is accepted
  };
  // The error is a fragment that must occur in the message, usually starting with the path of the
  // member; indexes count from 0, so the third hurdle is hurdles[2]. In a raw string \xff stays
  // four characters, which makes that row an invalid escape and not a stray byte. Depth 32 passes
  // and 33 fails, and a repeated key is accepted.
  const Case cases[] = {
      {R"({"hurdles": [{"at": 1}, {"at": 2}, {"at": 1e400}]})", "hurdles[2].at: number overflow parsing '1e400'"},
      {R"({"a": {"b": [1, 2, tru]}})", "a.b[2]: parse error"},
      {R"({"route": ["x", "y\xff"]})", "route[1]: parse error"},
      {Nested(100000), "[0][0][0]"},
      {Nested(33), "nested deeper than 32 levels"},
      {Nested(32), ""},
      {R"({"a": 1} {"b": 2})", "parse error"},
      {"", "parse error"},
      {R"({"a": 1, "a": 2})", ""},
  };
  for (const Case& c : cases) {
    json out = "untouched";
    std::string error;
    bool ok = ParseJson(c.text, out, &error);
    if (c.error.empty()) {
      EXPECT_TRUE(ok) << c.text.substr(0, 60) << ": " << error;
    } else {
      EXPECT_FALSE(ok) << c.text.substr(0, 60);
      EXPECT_NE(error.find(c.error), std::string::npos) << c.text.substr(0, 60) << " gave: " << error.substr(0, 200);
      EXPECT_EQ(out, "untouched");
    }
  }
}

TEST(ParseJson, BuildsTheSameDocumentAsTheLibrary) {
  // The long number is 2^64 - 1. It fits neither a signed 64-bit integer nor a double exactly, so
  // it shows that unsigned values keep their own type.
  const std::string text = R"({"a": [1, -2, 3.5, true, null, "x", {"b": []}], "c": {"d": {"e": 18446744073709551615}}})";
  json out;
  ASSERT_TRUE(ParseJson(text, out, nullptr));
  EXPECT_EQ(out, json::parse(text));
}

TEST(ParseJson, SizeLimitComesFirst) {
  json out;
  std::string error;
  // The text is well formed, so its size alone, 19 bytes against 10, can refuse it.
  EXPECT_FALSE(ParseJson(R"({"a": "0123456789"})", out, &error, JsonLimits{10, 4}));
  EXPECT_EQ(error, "19 bytes, more than 10");
}

TEST(ReadInputFile, OnlyWholeRegularFilesWithinTheSize) {
  testing::TempDir dir;
  std::ofstream(dir.File("ok.json")) << "12345";
  std::ofstream(dir.File("big.json")) << std::string(100, 'x');
  // A plain open for reading waits until a pipe has a writer, and this one has none. ReadInputFile
  // must refuse it without waiting, or the test hangs.
  ASSERT_EQ(mkfifo(dir.File("fifo.json").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.File("folder.json"));
  std::string text, error;
  // The limit is inclusive: 5 bytes pass a limit of 5, while 100 bytes fail a limit of 99. An
  // absent file is reported as Missing, apart from Refused.
  EXPECT_EQ(ReadInputFile(dir.File("ok.json"), 5, text, &error), FileRead::Ok);
  EXPECT_EQ(text, "12345");
  EXPECT_EQ(ReadInputFile(dir.File("big.json"), 99, text, &error), FileRead::Refused);
  EXPECT_EQ(error, "100 bytes, more than 99");
  EXPECT_EQ(ReadInputFile(dir.File("fifo.json"), 99, text, &error), FileRead::Refused);
  EXPECT_EQ(error, "not a regular file");
  EXPECT_EQ(ReadInputFile(dir.File("folder.json"), 99, text, &error), FileRead::Refused);
  EXPECT_EQ(ReadInputFile(dir.File("none.json"), 99, text, &error), FileRead::Missing);
  EXPECT_EQ(text, "12345") << "a refusal leaves the output alone";
}

TEST(IsUtf8, AcceptsWhatJsonCanCarryOnly) {
  // The lone NUL needs an explicit length, because a string built from the bare literal would end
  // before it and be empty.
  const std::pair<std::string, bool> cases[] = {
      {"plain", true},          {"caf\xc3\xa9", true},     {"\xf0\x9f\x9a\x8c", true},
      {std::string("\0", 1), true},
      {"caf\xe9", false},       {"\xc0\xaf", false},        {"\xed\xa0\x80", false},  // latin-1, overlong, surrogate
      {"\xf4\x90\x80\x80", false}, {"\xe2\x82", false},     {"\x80", false},          // past U+10FFFF, cut, stray
  };
  for (auto& [text, ok] : cases) EXPECT_EQ(IsUtf8(text), ok) << ::testing::PrintToString(text);
}

}  // namespace
}  // namespace busway
