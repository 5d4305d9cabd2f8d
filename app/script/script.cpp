/*
 * Turns script text into checked lines, or into one error that names the first bad line.
 * ParseScript fills the command registry, splits each line into words, looks up the first word,
 * then tests the argument count and the command's own check, in that order. The number readers
 * serve those checks and are used again when a command runs, so both agree on what is valid.
 */
#include "app/script/script.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "app/script/script_commands.h"

namespace busway {
namespace {
// Words of one line; false with `why` on an unterminated quote.
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& why) {
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    // A carriage return counts as blank, so files with Windows line ends parse alike.
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      // Reached only at the start of a word, so a#b is one word and holds no comment.
      break;
    } else if (c == '"') {
      std::string word;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        // A backslash before any other character is kept as written.
        if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          word += line[i++];
        } else if (d == '"') {
          closed = true;
          break;
        } else {
          word += d;
        }
      }
      if (!closed) {
        why = "unterminated quoted text";
        return false;
      }
      // An empty pair of quotes still counts as an argument.
      words.push_back(std::move(word));
    } else {
      size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
      words.push_back(line.substr(start, i - start));
    }
  }
  return true;
}
}  // namespace

std::optional<int> ParseIntArg(const std::string& word) {
  int v = 0;
  auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  // The whole word must be used up, so 12x is refused, as is a number too large for an int.
  if (ec != std::errc() || ptr != word.data() + word.size()) return std::nullopt;
  return v;
}

std::optional<double> ParseSecondsArg(const std::string& word) {
  double v = 0;
  auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  // from_chars accepts words such as inf and nan, so the finite test has to refuse them.
  if (ec != std::errc() || ptr != word.data() + word.size() || !std::isfinite(v) || v < 0) return std::nullopt;
  return v;
}

std::optional<double> ParseRunSecondsArg(const std::string& word) {
  auto v = ParseSecondsArg(word);
  return v && *v <= kMostRunSeconds ? v : std::nullopt;
}

std::optional<int> ParseRunFramesArg(const std::string& word) {
  auto v = ParseIntArg(word);
  return v && *v >= 0 && *v <= kMostRunFrames ? v : std::nullopt;
}

// The cast drops the fraction of 1666666.67, so the printed limit is itself accepted.
std::string RunSecondsRange() { return "0 to " + std::to_string(static_cast<long long>(kMostRunSeconds)); }

ParsedScript ParseScript(const std::string& text) {
  RegisterAllCommands();
  ParsedScript out;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) {
    out.error = "script line " + std::to_string(number) + ": " + why;
    out.lines.clear();
    return out;
  };
  while (std::getline(in, line)) {
    ++number;
    std::vector<std::string> words;
    std::string why;
    if (!SplitWords(line, words, why)) return fail(why);
    if (words.empty()) continue;
    ScriptLine sl{number, words.front(), {words.begin() + 1, words.end()}};
    const CommandDefinition* definition = ScriptCommands::Find(sl.command);
    if (!definition) return fail("unknown command \"" + sl.command + "\"");
    if (sl.args.size() < definition->minArgs || sl.args.size() > definition->maxArgs)
      return fail("wrong number of arguments; usage: " + definition->usage);
    // The count has passed by now, so a check may index its arguments up to the command's minimum.
    if (definition->check) {
      std::string bad = definition->check(sl);
      if (!bad.empty()) return fail(bad + "; usage: " + definition->usage);
    }
    out.lines.push_back(std::move(sl));
  }
  return out;
}

}  // namespace busway
