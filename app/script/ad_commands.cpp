// Commands that play the advertising side of a run: how the test network
// answers loads, what the viewer does with a full-screen advert, the app
// going to the background and back, and which analytics events went out.

#include <string>

#include "app/runtime/game_runtime.h"
#include "app/script/script_commands.h"
#include "engine/core/core.h"
#include "sdk/ads/ads.h"
#include "sdk/analytics/analytics.h"

namespace busway {
namespace {

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// fill, nofill and error are what scripts are written with; the network's
// rarer answers (invalid, internal) are accepted too.
std::string NeedOutcome(const ScriptLine& l) {
  if (l.args[0].empty()) return "UNIT must name an ad unit id, or * for every unit";
  return ParseLoadOutcome(l.args[1]) ? ""
                                     : "OUTCOME must be fill, nofill or error, not " + Quote(l.args[1]);
}

// Ends the advert on screen and runs a frame, so its close is handled as a
// tap on the overlay would be.
CommandOutcome EndAdvert(ScriptContext& ctx, bool watched) {
  AdScreen& screen = AdNetwork::Get().screen();
  if (!screen.busy()) return CommandOutcome::Fail("a full-screen advert on screen", "none");
  watched ? screen.WatchToEnd() : screen.Close();
  ctx.Frames(1);
  return CommandOutcome::Pass();
}

CommandOutcome MoveApp(ScriptContext& ctx, bool background) {
  Application::NotifyPause(background);
  AdNetwork::Get().SetAppVisibility(background ? AppVisibility::Background : AppVisibility::Foreground);
  ctx.Frames(1);
  return CommandOutcome::Pass();
}

}  // namespace

void RegisterAdCommands() {
  ScriptCommands::Register({"ad", "ad UNIT OUTCOME", 2, 2, NeedOutcome, [](ScriptContext&, const ScriptLine& l) {
                              AdNetwork::Get().OverrideNextLoad(l.args[0], *ParseLoadOutcome(l.args[1]));
                              return CommandOutcome::Pass();
                            }});
  ScriptCommands::Register({"ad-watch", "ad-watch", 0, 0, nullptr,
                            [](ScriptContext& ctx, const ScriptLine&) { return EndAdvert(ctx, true); }});
  ScriptCommands::Register({"ad-close", "ad-close", 0, 0, nullptr,
                            [](ScriptContext& ctx, const ScriptLine&) { return EndAdvert(ctx, false); }});
  ScriptCommands::Register({"app-background", "app-background", 0, 0, nullptr,
                            [](ScriptContext& ctx, const ScriptLine&) { return MoveApp(ctx, true); }});
  ScriptCommands::Register({"app-foreground", "app-foreground", 0, 0, nullptr,
                            [](ScriptContext& ctx, const ScriptLine&) { return MoveApp(ctx, false); }});
  ScriptCommands::Register(
      {"expect-analytics", "expect-analytics \"NAME\"", 1, 1, nullptr, [](ScriptContext&, const ScriptLine& l) {
         const Analytics& analytics = Analytics::DefaultInstance();
         if (analytics.WasSent(l.args[0])) return CommandOutcome::Pass();
         std::string sent;
         for (const SentEvent& e : analytics.sentEvents()) sent += (sent.empty() ? "" : ", ") + e.name;
         return CommandOutcome::Fail("the analytics event " + Quote(l.args[0]),
                                     sent.empty() ? "none sent" : "only " + sent);
       }});
}

}  // namespace busway
