#pragma once
// A script's own command line. A line "# run: ARGS" in a script names what the
// script needs to start from (a scene, a configuration file); @SCRIPT_DIR@ in
// ARGS stands for the script's folder, so fixtures beside it are found. The
// test suite and `busway --headless --script FILE` both read it, so a script
// played by hand gives the suite's result.

#include <string>
#include <vector>

namespace busway {

// The words of the script's first "# run:" line, split on white space, with
// @SCRIPT_DIR@ replaced; none when the file has no such line or cannot be read.
std::vector<std::string> ScriptRunArguments(const std::string& scriptPath);

// The command line to parse: the script's run-line options first, each left
// out when the command line gives the same option itself (the command line
// wins), then the command line. `args` is the command line without the
// program's name; the script is the value of its --script option.
std::vector<std::string> WithScriptRunLine(const std::vector<std::string>& args);

}  // namespace busway
