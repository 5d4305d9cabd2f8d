// Script text: every line is checked before anything runs.

#include <cstdint>
#include <string>

#include "app/script/script.h"
#include "app/script/script_commands.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  busway::ParsedScript script = busway::ParseScript(std::string(reinterpret_cast<const char*>(data), size));
  if (!script.error.empty()) {
    FUZZ_CHECK(script.error.rfind("script line ", 0) == 0);
    return 0;
  }
  // A script that parsed runs only commands that exist.
  for (const busway::ScriptLine& line : script.lines) {
    FUZZ_CHECK(busway::ScriptCommands::Find(line.command));
    // No script runs longer than --frames may.
    if (line.command == "frames") FUZZ_CHECK(busway::ParseRunFramesArg(line.args[0]));
    if (line.command == "wait") FUZZ_CHECK(busway::ParseRunSecondsArg(line.args[0]));
  }
  return 0;
}
