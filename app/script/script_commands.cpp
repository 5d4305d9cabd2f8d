/*
 * Keeps one table of commands by name, which the Register functions fill and the parser and runner
 * look up. RegisterAllCommands has to come before the first lookup; ParseScript sees to that. The
 * rest lets commands print a line or advance the game.
 */
#include "app/script/script_commands.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <mutex>

#include "app/runtime/game_runtime.h"
#include "engine/core/time.h"

namespace busway {
namespace {
std::map<std::string, CommandDefinition>& Registry() {
  static std::map<std::string, CommandDefinition> registry;
  return registry;
}
}  // namespace

void ScriptCommands::Register(CommandDefinition definition) {
  std::string name = definition.name;
  // A second definition under the same name replaces the first.
  Registry()[name] = std::move(definition);
}

// The pointer stays good while other commands are added, since a map does not move its entries.
const CommandDefinition* ScriptCommands::Find(const std::string& name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : &it->second;
}

std::vector<std::string> ScriptCommands::Names() {
  std::vector<std::string> names;
  for (auto& [name, definition] : Registry()) names.push_back(name);
  return names;
}

CommandOutcome PrintLine(const ScriptLine& line, const std::string& text) {
  std::cout << "script line " << line.number << ": " << text << std::endl;
  return CommandOutcome::Pass();
}

void ScriptContext::Frames(int n) { runtime.Frames(n); }

void ScriptContext::RunFor(double seconds) {
  // The small allowance absorbs rounding: sixty steps of 1/60 may sum to just under 1, which would
  // otherwise cost a 61st frame.
  const double end = Time::unscaledTime() + seconds - 1e-9;
  while (runtime.running() && Time::unscaledTime() < end) runtime.Frame();
}

void RegisterAllCommands() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterCoreCommands();
    RegisterUiCommands();
    RegisterAdCommands();
    RegisterAutopilotCommands();
    RegisterAudioCommands();
    RegisterNotificationCommands();
    RegisterPresentationCommands();
    RegisterPadCommands();
    RegisterLayoutCommands();
    RegisterPrefCompareCommands();
  });
}

}  // namespace busway
