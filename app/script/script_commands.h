#pragma once
// The script commands, one registry: each command states its arguments and how
// it runs. Commands are added per subject (core, ui, ads, gameplay...) by the
// Register*Commands functions; never change what a command means.

#include <functional>
#include <string>
#include <vector>

#include "app/script/script.h"

namespace busway {

class GameRuntime;
class LogWatch;

struct CommandOutcome {
  enum Kind { Ok, Failed, Quit };
  Kind kind = Ok;
  std::string message;  // for Failed: "expected ..., got ..."
  static CommandOutcome Pass() { return {}; }
  static CommandOutcome Fail(std::string expected, std::string got) {
    return {Failed, "expected " + std::move(expected) + ", got " + std::move(got)};
  }
};

struct ScriptContext {
  GameRuntime& runtime;
  // Every line the script's log expectations look for, since the run began.
  LogWatch* logWatch = nullptr;
  void Frames(int n);
  // Runs frames until `seconds` of the run's real (unscaled) clock have passed.
  void RunFor(double seconds);
};

// The print-* commands: "script line N: TEXT" on standard output, and the
// script goes on (a print is no expectation).
CommandOutcome PrintLine(const ScriptLine& line, const std::string& text);

struct CommandDefinition {
  std::string name;
  std::string usage;  // e.g. "frames N"
  size_t minArgs = 0, maxArgs = 0;
  // Empty when the arguments are well formed; otherwise why not.
  std::function<std::string(const ScriptLine&)> check;
  std::function<CommandOutcome(ScriptContext&, const ScriptLine&)> run;
};

class ScriptCommands {
 public:
  static void Register(CommandDefinition definition);
  static const CommandDefinition* Find(const std::string& name);
  static std::vector<std::string> Names();
};

void RegisterCoreCommands();
void RegisterUiCommands();
void RegisterAdCommands();
void RegisterAutopilotCommands();
void RegisterAudioCommands();
void RegisterNotificationCommands();
void RegisterPresentationCommands();
void RegisterPadCommands();
void RegisterLayoutCommands();
void RegisterPrefCompareCommands();
// Every command set; called once by the runner.
void RegisterAllCommands();

}  // namespace busway
