/*
 * Parses a whole script, then runs its lines in order against the game until one fails, one asks
 * to quit or none is left. A script that cannot be read or parsed returns before the game is
 * touched. Once lines have started to run, both ways out call Quit on the runtime.
 */
#include "app/script/script_runner.h"

#include <iostream>

#include "app/runtime/game_runtime.h"
#include "app/script/log_watch.h"
#include "app/script/script_commands.h"
#include "engine/core/json_input.h"
#include "engine/core/log.h"

namespace busway {

int RunScriptText(GameRuntime& runtime, const std::string& text) {
  ParsedScript script = ParseScript(text);
  if (!script.error.empty()) {
    std::cerr << script.error << "\n";
    return 2;
  }
  std::vector<std::string> watched;
  for (const ScriptLine& line : script.lines) {
    if (line.command == "expect-log" || line.command == "expect-no-log") watched.push_back(line.args[0]);
  }
  // Set up before the first line runs, because a log expectation may come long after the text was
  // logged.
  ScopedLogWatch watch(watched, runtime.log());
  ScriptContext ctx{runtime, &watch.watch()};
  int endedAt = 0;  // the line during which the game quit by itself
  for (const ScriptLine& line : script.lines) {
    CommandOutcome outcome;
    // A quit after the game has ended by itself counts as success, and the lines after it are not
    // run.
    if (!runtime.running() && line.command == "quit") break;
    bool looksOnly = line.command.rfind("expect-", 0) == 0 || line.command.rfind("print-", 0) == 0;
    if (!runtime.running() && !looksOnly) {
      // What the game left behind can still be checked; acting on it cannot,
      // and skipping the rest in silence would pass a script that never ran.
      outcome = CommandOutcome::Fail("the game running for " + line.command,
                                     "it ended at line " + std::to_string(endedAt));
    } else {
      // Find cannot return null here, as ParseScript refused unknown names.
      outcome = ScriptCommands::Find(line.command)->run(ctx, line);
    }
    if (endedAt == 0 && !runtime.running()) endedAt = line.number;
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
  std::string text, why;
  if (ReadInputFile(path, kMaxScriptBytes, text, &why) != FileRead::Ok) {
    std::cerr << "busway: cannot read the script " << path << ": " << why << "\n";
    return 2;
  }
  return RunScriptText(runtime, text);
}

}  // namespace busway
