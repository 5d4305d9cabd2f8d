#pragma once
// A script: one command a line, '#' starts a comment, texts in double quotes.

#include <optional>
#include <string>
#include <vector>

namespace busway {

struct ScriptLine {
  int number = 0;
  std::string command;
  std::vector<std::string> args;
};

struct ParsedScript {
  std::vector<ScriptLine> lines;
  std::string error;  // "script line N: ..." when the text is not a valid script
};

// Splits the text into lines of words; quoted words keep their spaces and may
// hold \" and \\. Checks every command and its arguments before anything runs.
ParsedScript ParseScript(const std::string& text);

// The longest a run may be, for --frames and for every script command that
// runs frames: about nineteen days of game time at 60 frames a second.
inline constexpr int kMostRunFrames = 100'000'000;
inline constexpr double kMostRunSeconds = kMostRunFrames / 60.0;

// Number readers for arguments: nullopt when the word is not that kind of number.
std::optional<int> ParseIntArg(const std::string& word);
// Any finite number of seconds, 0 or more (an expected delay, say).
std::optional<double> ParseSecondsArg(const std::string& word);
// Seconds to run for: 0 to kMostRunSeconds, so no command runs for ever.
std::optional<double> ParseRunSecondsArg(const std::string& word);
// Frames to run: 0 to kMostRunFrames.
std::optional<int> ParseRunFramesArg(const std::string& word);
// How either limit reads in an error line: "0 to 1666666".
std::string RunSecondsRange();

}  // namespace busway
