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

// Number readers for arguments: nullopt when the word is not that kind of number.
std::optional<int> ParseIntArg(const std::string& word);
std::optional<double> ParseSecondsArg(const std::string& word);

}  // namespace busway
