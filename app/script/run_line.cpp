/*
 * Puts the words of a script's own run line in front of the typed command line. WithScriptRunLine
 * finds the script path, notes which options were typed, then keeps or drops each word that
 * ScriptRunArguments read from the file. Nothing is kept between calls, so the file is read anew
 * whenever it is needed.
 */
#include "app/script/run_line.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace busway {
namespace {

constexpr std::string_view kRunPrefix = "# run: ";
constexpr std::string_view kScriptDir = "@SCRIPT_DIR@";

// A bare "--" is not an option, so it goes with the option before it.
bool IsOption(const std::string& word) { return word.size() > 2 && word.compare(0, 2, "--") == 0; }

// "--name" of "--name" or "--name=value".
std::string OptionName(const std::string& word) { return word.substr(0, word.find('=')); }

std::string ScriptOf(const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--script" && i + 1 < args.size()) return args[i + 1];
    if (args[i].rfind("--script=", 0) == 0) return args[i].substr(9);
  }
  return {};
}

}  // namespace

std::vector<std::string> ScriptRunArguments(const std::string& scriptPath) {
  std::ifstream in(scriptPath);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(kRunPrefix, 0) != 0) continue;
    std::string folder = std::filesystem::absolute(scriptPath).parent_path().string();
    std::vector<std::string> words;
    std::istringstream split(line.substr(kRunPrefix.size()));
    for (std::string word; split >> word;) {
      // The search resumes after the inserted folder, so a folder whose own path holds the marker
      // is not expanded again without end.
      for (size_t at = word.find(kScriptDir); at != std::string::npos; at = word.find(kScriptDir, at + folder.size())) {
        word.replace(at, kScriptDir.size(), folder);
      }
      words.push_back(word);
    }
    return words;
  }
  return {};
}

std::vector<std::string> WithScriptRunLine(const std::vector<std::string>& args) {
  std::string script = ScriptOf(args);
  if (script.empty()) return args;
  std::set<std::string> given;
  for (const std::string& word : args) {
    if (IsOption(word)) given.insert(OptionName(word));
  }
  std::vector<std::string> combined;
  bool keep = true;  // the run line's option the words belong to is not on the command line
  for (const std::string& word : ScriptRunArguments(script)) {
    // A word that is no option shares the fate of the option before it: with --scene=B typed, a
    // run line of --scene A --fast loses both --scene and A, and --fast stays.
    if (IsOption(word)) keep = given.count(OptionName(word)) == 0;
    if (keep) combined.push_back(word);
  }
  combined.insert(combined.end(), args.begin(), args.end());
  return combined;
}

}  // namespace busway
