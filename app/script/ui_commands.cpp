// Commands that act as a player's finger and keyboard: click, hold, key, and
// reading what a text widget shows.

#include <cmath>
#include <string>

#include "app/runtime/game_runtime.h"
#include "app/script/script_commands.h"
#include "engine/core/core.h"
#include "engine/ui/ui_driver.h"

namespace busway {
namespace {

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

UiDriver::RunFrames Runner(ScriptContext& ctx) {
  return [&ctx](int frames) { ctx.Frames(frames); };
}

CommandOutcome FromDriver(const std::string& error, const std::string& what) {
  if (error.empty()) return CommandOutcome::Pass();
  return CommandOutcome::Fail(what, error);
}

std::string NeedSeconds(const ScriptLine& l, size_t i) {
  return ParseSecondsArg(l.args[i]) ? "" : "S must be seconds (0 or more), not \"" + l.args[i] + "\"";
}

}  // namespace

void RegisterUiCommands() {
  ScriptCommands::Register({"click", "click NAME", 1, 1, nullptr, [](ScriptContext& ctx, const ScriptLine& l) {
                              return FromDriver(UiDriver::Click(l.args[0], Runner(ctx)),
                                                "a press on " + Quote(l.args[0]));
                            }});
  ScriptCommands::Register({"hold", "hold NAME S", 2, 2, [](const ScriptLine& l) { return NeedSeconds(l, 1); },
                            [](ScriptContext& ctx, const ScriptLine& l) {
                              return FromDriver(UiDriver::Hold(l.args[0], *ParseSecondsArg(l.args[1]), Runner(ctx)),
                                                "a hold on " + Quote(l.args[0]));
                            }});
  ScriptCommands::Register(
      {"key", "key KEY S", 2, 2,
       [](const ScriptLine& l) {
         if (!ParseKeyCode(l.args[0])) return "unknown key \"" + l.args[0] + "\" (Up, Down, Left, Right, Space, ...)";
         return NeedSeconds(l, 1);
       },
       [](ScriptContext& ctx, const ScriptLine& l) {
         KeyCode key = *ParseKeyCode(l.args[0]);
         Input::state().FeedKey(key, true);
         ctx.Frames(std::max(1, static_cast<int>(std::ceil(*ParseSecondsArg(l.args[1]) * 60.0 - 1e-9))));
         Input::state().FeedKey(key, false);
         ctx.Frames(1);
         return CommandOutcome::Pass();
       }});
  ScriptCommands::Register({"expect-text", "expect-text NAME \"TEXT\"", 2, 2, nullptr,
                            [](ScriptContext&, const ScriptLine& l) {
                              std::string why;
                              auto text = UiDriver::TextOf(l.args[0], &why);
                              if (!text) return CommandOutcome::Fail(Quote(l.args[0]) + " showing " + Quote(l.args[1]), why);
                              if (*text == l.args[1]) return CommandOutcome::Pass();
                              return CommandOutcome::Fail(Quote(l.args[0]) + " showing " + Quote(l.args[1]), Quote(*text));
                            }});
}

}  // namespace busway
