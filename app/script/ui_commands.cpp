// Commands that act as a player's finger and keyboard: click, hold, drag, key
// (or key-down and key-up, to hold keys together), touch-down and touch-up
// (fingers of a touch screen, to hold controls together), and reading what a
// control shows: its text, its sprite, whether it takes clicks.

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/runtime/game_runtime.h"
#include "app/script/script_commands.h"
#include "engine/core/core.h"
#include "engine/ui/ui_driver.h"

namespace busway {
namespace {

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// Lets the driver advance the game while it carries out a gesture. The function holds the context
// by reference, so it must not outlive the command that made it.
UiDriver::RunFrames Runner(ScriptContext& ctx) {
  return [&ctx](int frames) { ctx.Frames(frames); };
}

// The driver reports success as an empty string; any other text becomes the "got" half of the
// failure, with `what` as the expected half.
CommandOutcome FromDriver(const std::string& error, const std::string& what) {
  if (error.empty()) return CommandOutcome::Pass();
  return CommandOutcome::Fail(what, error);
}

// Shared by the commands that take a duration; `i` is where S stands among the arguments. The run
// step reads the same word with the same parser, so it can dereference the result without a test.
std::string NeedSeconds(const ScriptLine& l, size_t i) {
  return ParseRunSecondsArg(l.args[i]) ? "" : "S must be seconds (" + RunSecondsRange() + "), not \"" + l.args[i] + "\"";
}

// A screen coordinate in pixels: any finite number.
std::optional<float> ParsePixels(const std::string& word) {
  // Without this test an empty word would pass as 0, since strtod stops where it began and that is
  // also the word's end.
  if (word.empty()) return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(word.c_str(), &end);
  // A number too large for a double comes back infinite and is refused here. The bound of a
  // million either way keeps the value well within a float.
  if (end != word.c_str() + word.size() || !std::isfinite(v) || std::fabs(v) > 1e6) return std::nullopt;
  return static_cast<float>(v);
}

// A finger's number: 1 to 10, as many as a hand pair has.
std::optional<int> ParseFinger(const std::string& word) {
  // Two characters at most keep n below 100, so the sum cannot overflow however long the word is.
  if (word.size() > 2 || word.empty()) return std::nullopt;
  int n = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    // "10" gives 1, then 1 * 10 + 0 = 10; "07" gives 7.
    n = n * 10 + (c - '0');
  }
  if (n < 1 || n > 10) return std::nullopt;
  return n;
}

// Looks at the finger alone. For touch-down, whether the named control exists is found out only
// when the line runs.
std::string NeedFinger(const ScriptLine& l) {
  return ParseFinger(l.args[0]) ? "" : "F must be a finger from 1 to 10, not \"" + l.args[0] + "\"";
}

// Refuses an unknown key while the script is parsed, so the run steps can dereference ParseKeyCode
// directly.
std::string NeedKeyName(const ScriptLine& l) {
  return ParseKeyCode(l.args[0]) ? "" : "unknown key \"" + l.args[0] + "\" (Up, Down, Left, Right, Space, ...)";
}

// The key stays down (or up) over the frames that follow, until the script says otherwise.
CommandDefinition KeyState(const char* name, bool down) {
  // `down` is captured by value because the stored command runs long after this function has
  // returned.
  return {name, std::string(name) + " KEY", 1, 1, NeedKeyName, [down](ScriptContext&, const ScriptLine& l) {
            // No frame runs here, so key-down Up followed by key-down Left has both keys down
            // before the next frame.
            Input::state().FeedKey(*ParseKeyCode(l.args[0]), down);
            return CommandOutcome::Pass();
          }};
}

// Builds both the positive and the negative expectation. A control whose state cannot be read
// fails either one, so expect-not-interactable does not pass merely because the name is wrong.
CommandDefinition ExpectInteractable(const char* name, bool wanted) {
  return {name, std::string(name) + " NAME", 1, 1, nullptr, [wanted](ScriptContext&, const ScriptLine& l) {
            std::string why;
            std::string expected = Quote(l.args[0]) + (wanted ? " interactable" : " not interactable");
            std::optional<bool> on = UiDriver::Interactable(l.args[0], &why);
            // No value means the driver could not answer, which differs from a value of false;
            // `why` then says what went wrong.
            if (!on) return CommandOutcome::Fail(expected, why);
            if (*on == wanted) return CommandOutcome::Pass();
            return CommandOutcome::Fail(expected, *on ? "interactable" : "not interactable");
          }};
}

}  // namespace

void RegisterUiCommands() {
  // The name is not checked at parse time, because the control may appear only after earlier lines
  // have run.
  ScriptCommands::Register({"click", "click NAME", 1, 1, nullptr, [](ScriptContext& ctx, const ScriptLine& l) {
                              return FromDriver(UiDriver::Click(l.args[0], Runner(ctx)),
                                                "a press on " + Quote(l.args[0]));
                            }});
  ScriptCommands::Register({"hold", "hold NAME S", 2, 2, [](const ScriptLine& l) { return NeedSeconds(l, 1); },
                            [](ScriptContext& ctx, const ScriptLine& l) {
                              return FromDriver(UiDriver::Hold(l.args[0], *ParseRunSecondsArg(l.args[1]), Runner(ctx)),
                                                "a hold on " + Quote(l.args[0]));
                            }});
  ScriptCommands::Register(
      {"key", "key KEY S", 2, 2,
       [](const ScriptLine& l) {
         // The key is tested first, so a line with both arguments wrong reports the key.
         if (std::string bad = NeedKeyName(l); !bad.empty()) return bad;
         return NeedSeconds(l, 1);
       },
       [](ScriptContext& ctx, const ScriptLine& l) {
         KeyCode key = *ParseKeyCode(l.args[0]);
         Input::state().FeedKey(key, true);
         // Seconds become frames at 60 a second, rounded up: 0.5 gives 30 and 0.51 gives 31, from
         // 30.6. The small subtraction stops a product a hair above a whole number from adding a
         // frame. At least one frame runs, so even key Up 0 lets the game see the key down. The
         // parser's upper limit keeps the count within an int.
         ctx.Frames(std::max(1, static_cast<int>(std::ceil(*ParseRunSecondsArg(l.args[1]) * 60.0 - 1e-9))));
         Input::state().FeedKey(key, false);
         // One frame with the key up lets the game see the release before the next line. Without
         // it, two key lines for the same key could look like one long press.
         ctx.Frames(1);
         return CommandOutcome::Pass();
       }});
  ScriptCommands::Register({"touch-down", "touch-down F NAME", 2, 2, NeedFinger,
                            [](ScriptContext& ctx, const ScriptLine& l) {
                              return FromDriver(UiDriver::TouchDown(*ParseFinger(l.args[0]), l.args[1], Runner(ctx)),
                                                "finger " + l.args[0] + " on " + Quote(l.args[1]));
                            }});
  // The finger's number is enough to lift it, so no control is named.
  ScriptCommands::Register({"touch-up", "touch-up F", 1, 1, NeedFinger, [](ScriptContext& ctx, const ScriptLine& l) {
                              return FromDriver(UiDriver::TouchUp(*ParseFinger(l.args[0]), Runner(ctx)),
                                                "finger " + l.args[0] + " lifted");
                            }});
  ScriptCommands::Register(KeyState("key-down", true));
  ScriptCommands::Register(KeyState("key-up", false));
  // A control that cannot be read prints the reason instead of its text, and the script still goes
  // on, because PrintLine passes in both cases.
  ScriptCommands::Register({"print-text", "print-text NAME", 1, 1, nullptr, [](ScriptContext&, const ScriptLine& l) {
                              std::string why;
                              auto text = UiDriver::TextOf(l.args[0], &why);
                              return PrintLine(l, Quote(l.args[0]) + (text ? " shows " + Quote(*text) : ": " + why));
                            }});
  ScriptCommands::Register(ExpectInteractable("expect-interactable", true));
  ScriptCommands::Register(ExpectInteractable("expect-not-interactable", false));
  ScriptCommands::Register({"expect-sprite", "expect-sprite NAME \"SPRITE\"", 2, 2, nullptr,
                            [](ScriptContext&, const ScriptLine& l) {
                              std::string why;
                              std::string expected = Quote(l.args[0]) + " showing the sprite " + Quote(l.args[1]);
                              auto sprite = UiDriver::SpriteOf(l.args[0], &why);
                              if (!sprite) return CommandOutcome::Fail(expected, why);
                              if (*sprite == l.args[1]) return CommandOutcome::Pass();
                              // A control that was found but has an empty sprite name reads as "no
                              // sprite", apart from the lookup failure above, which gives the
                              // driver's reason.
                              return CommandOutcome::Fail(expected, sprite->empty() ? "no sprite" : Quote(*sprite));
                            }});
  ScriptCommands::Register(
      {"drag", "drag X0 Y0 X1 Y1 S", 5, 5,
       [](const ScriptLine& l) {
         // Only the first four words are coordinates; the fifth is the duration and has its own
         // range.
         for (size_t i = 0; i < 4; ++i) {
           if (!ParsePixels(l.args[i])) return "X0 Y0 X1 Y1 must be screen pixels, not \"" + l.args[i] + "\"";
         }
         return NeedSeconds(l, 4);
       },
       [](ScriptContext& ctx, const ScriptLine& l) {
         // The same parser accepted these words in the check, so each dereference has a value.
         Vector2 from{*ParsePixels(l.args[0]), *ParsePixels(l.args[1])};
         Vector2 to{*ParsePixels(l.args[2]), *ParsePixels(l.args[3])};
         return FromDriver(UiDriver::Drag(from, to, *ParseRunSecondsArg(l.args[4]), Runner(ctx)), "a drag");
       }});
  ScriptCommands::Register({"expect-text", "expect-text NAME \"TEXT\"", 2, 2, nullptr,
                            [](ScriptContext&, const ScriptLine& l) {
                              std::string why;
                              auto text = UiDriver::TextOf(l.args[0], &why);
                              if (!text) return CommandOutcome::Fail(Quote(l.args[0]) + " showing " + Quote(l.args[1]), why);
                              // The match is exact, so case, spaces and punctuation all count. On
                              // a mismatch the failure shows the text found.
                              if (*text == l.args[1]) return CommandOutcome::Pass();
                              return CommandOutcome::Fail(Quote(l.args[0]) + " showing " + Quote(l.args[1]), Quote(*text));
                            }});
}

}  // namespace busway
