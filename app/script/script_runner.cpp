#include "app/script/script_runner.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "app/runtime/game_runtime.h"
#include "app/script/script_commands.h"
#include "engine/core/log.h"

namespace busway {

int RunScriptText(GameRuntime& runtime, const std::string& text) {
  ParsedScript script = ParseScript(text);
  if (!script.error.empty()) {
    std::cerr << script.error << "\n";
    return 2;
  }
  ScriptContext ctx{runtime};
  for (const ScriptLine& line : script.lines) {
    if (!runtime.running()) break;
    CommandOutcome outcome = ScriptCommands::Find(line.command)->run(ctx, line);
    if (outcome.kind == CommandOutcome::Failed) {
      std::string message = "script line " + std::to_string(line.number) + ": " + outcome.message;
      Log::Error(message);
      std::cerr << message << "\n";
      runtime.Quit();
      return 1;
    }
    if (outcome.kind == CommandOutcome::Quit) break;
  }
  runtime.Quit();
  return 0;
}

int RunScriptFile(GameRuntime& runtime, const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "busway: cannot read the script " << path << "\n";
    return 2;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return RunScriptText(runtime, ss.str());
}

}  // namespace busway
