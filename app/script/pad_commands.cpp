// Commands that act as a player's game controller, and that look at whether a
// control can be seen: the touch controls step aside while a pad or the
// keyboard drives.

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "app/script/script_commands.h"
#include "engine/core/core.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace busway {
namespace {

// Feeds pad buttons and axes into the input state for a given time, and checks whether named
// objects can be seen. A pad command sets its input, runs frames while it is held, lets go and
// runs one more frame, so each command ends with its own control released. Arguments are checked
// by the same parsers the run functions dereference, so the two must stay in step.
std::string Quote(const std::string& s) { return "\"" + s + "\""; }

std::optional<float> ParseAxisValue(const std::string& word) {
  float value = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be used up, so 0.5x is refused. The range test is written as a negation
  // because NaN fails every comparison and would slip past a plain "below -1 or above 1".
  if (ec != std::errc{} || end != word.data() + word.size() || !(value >= -1.0f && value <= 1.0f)) return std::nullopt;
  return value;
}

std::string NeedSeconds(const ScriptLine& l, size_t i) {
  return ParseRunSecondsArg(l.args[i]) ? "" : "S must be seconds (" + RunSecondsRange() + "), not \"" + l.args[i] + "\"";
}

// Turns seconds into frames at 60 a second, rounding up: 0.5 gives 30 and 0.51 (30.6) gives 31.
// The tiny subtraction stops a rounding error just above a whole number from adding a frame. The
// minimum of 1 keeps the input held for at least one frame before release.
int FramesFor(double seconds) { return std::max(1, static_cast<int>(std::ceil(seconds * 60.0 - 1e-9))); }

bool IsTrigger(PadAxis axis) { return axis == PadAxis::TriggerLeft || axis == PadAxis::TriggerRight; }

// Seen: active, and neither its own graphic nor a canvas group above it fades it out.
struct Visibility {
  bool any = false;
  bool visible = false;
};
Visibility LookAt(const std::string& name) {
  Visibility v;
  World::Get().ForEachLoadedRoot([&](GameObject* root) {
    for (Transform* t : root->GetComponentsInChildren<Transform>(true)) {
      GameObject* o = t->gameObject();
      if (o->name() != name) continue;
      v.any = true;
      // An inactive object counts as found but not as visible, so expect-hidden accepts it.
      if (!o->activeInHierarchy()) continue;
      float alpha = CanvasGroup::AlphaAt(o);
      // The two alphas multiply, so either one at 0 hides the object; without a graphic, the
      // groups alone decide.
      if (auto* g = o->GetComponent<Graphic>()) alpha *= g->color().a;
      v.visible = v.visible || alpha > 0.0f;
    }
  });
  return v;
}

CommandDefinition ExpectVisible(const char* name, bool want) {
  // The lambda outlives this call, so it copies want instead of referring to it.
  return {name, std::string(name) + " NAME", 1, 1, nullptr, [want](ScriptContext&, const ScriptLine& l) {
            Visibility v = LookAt(l.args[0]);
            // The object must exist in both cases; otherwise expect-hidden would pass on a
            // misspelt name.
            if (v.any && v.visible == want) return CommandOutcome::Pass();
            return CommandOutcome::Fail(Quote(l.args[0]) + (want ? " visible" : " hidden"),
                                        !v.any ? "no object of that name" : (v.visible ? "visible" : "hidden"));
          }};
}

}  // namespace

void RegisterPadCommands() {
  ScriptCommands::Register(
      {"pad", "pad BUTTON S", 2, 2,
       [](const ScriptLine& l) {
         if (!ParsePadButton(l.args[0])) {
           return "unknown pad button \"" + l.args[0] + "\" (a, b, x, y, start, back, dpup, dpdown, dpleft, dpright, ...)";
         }
         return NeedSeconds(l, 1);
       },
       [](ScriptContext& ctx, const ScriptLine& l) {
         PadButton button = *ParsePadButton(l.args[0]);
         Input::state().FeedPadButton(button, true);
         ctx.Frames(FramesFor(*ParseRunSecondsArg(l.args[1])));
         Input::state().FeedPadButton(button, false);
         // Gives the game a frame with the button up; without it, a following press of the same
         // button could look like one long hold.
         ctx.Frames(1);
         return CommandOutcome::Pass();
       }});
  ScriptCommands::Register(
      {"pad-axis", "pad-axis AXIS VALUE S", 3, 3,
       [](const ScriptLine& l) -> std::string {
         auto axis = ParsePadAxis(l.args[0]);
         if (!axis) {
           return "unknown pad axis \"" + l.args[0] + "\" (leftx, lefty, rightx, righty, triggerleft, triggerright)";
         }
         auto value = ParseAxisValue(l.args[1]);
         // The lower bound depends on the axis, which is why the axis is parsed first: -0.5 is
         // fine for leftx but refused for triggerleft.
         if (!value || (IsTrigger(*axis) && *value < 0)) {
           return std::string("VALUE must be a number from ") + (IsTrigger(*axis) ? "0" : "-1") + " to 1, not \"" +
                  l.args[1] + "\"";
         }
         return NeedSeconds(l, 2);
       },
       [](ScriptContext& ctx, const ScriptLine& l) {
         PadAxis axis = *ParsePadAxis(l.args[0]);
         Input::state().FeedPadAxis(axis, *ParseAxisValue(l.args[1]));
         ctx.Frames(FramesFor(*ParseRunSecondsArg(l.args[2])));
         Input::state().FeedPadAxis(axis, 0.0f);  // let go: a stick springs back, a trigger rises
         ctx.Frames(1);
         return CommandOutcome::Pass();
       }});
  ScriptCommands::Register(ExpectVisible("expect-visible", true));
  ScriptCommands::Register(ExpectVisible("expect-hidden", false));
}

}  // namespace busway
