// Commands that need nothing but the engine core: frames, waits, the log,
// scenes, objects and preferences.

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "app/runtime/game_runtime.h"
#include "app/script/log_watch.h"
#include "app/script/script_commands.h"
#include "engine/core/core.h"
#include "engine/core/json_input.h"

namespace busway {
namespace {

// Builds the script commands that step frames, wait, quit, read the log and scene, and check or
// change objects and preferences. Most commands with a numeric argument pair a check, which
// returns an empty text or a complaint, with a run function that parses the same word again and
// dereferences the result untested. Check and run must therefore use the same parser and agree on
// which words are valid. The expect commands look at the state as it is when they run and step no
// frames, so a script has to wait first for anything that takes time.
std::string NeedInt(const ScriptLine& l, size_t i, const char* what) {
  return ParseIntArg(l.args[i]) ? "" : std::string(what) + " must be a whole number, not \"" + l.args[i] + "\"";
}

std::string NeedCount(const ScriptLine& l) {
  return ParseRunFramesArg(l.args[0]) ? ""
                                      : "N must be a whole number of frames (0 to " + std::to_string(kMostRunFrames) +
                                            "), not \"" + l.args[0] + "\"";
}

std::string NeedSeconds(const ScriptLine& l) {
  return ParseRunSecondsArg(l.args[0]) ? "" : "S must be seconds (" + RunSecondsRange() + "), not \"" + l.args[0] + "\"";
}

// Preferences hold UTF-8 keys only (they are saved as JSON text).
std::string NeedKey(const ScriptLine& l) {
  return IsUtf8(l.args[0]) ? "" : "KEY must be UTF-8 text";
}

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// A preference as the file holds it: a whole number, a number with a point, or a quoted text.
std::string PrefText(const std::string& key) {
  if (!PlayerPrefs::HasKey(key)) return "absent";
  // Reads twice with different defaults: the answers agree only when a stored whole number is
  // returned. A stored 5 gives 5 and 5, while a fallback gives 0 and 1 and moves on to the next
  // kind.
  if (PlayerPrefs::GetInt(key, 0) == PlayerPrefs::GetInt(key, 1)) return std::to_string(PlayerPrefs::GetInt(key));
  // NaN as the default marks "no number here", as no ordinary stored value equals it; 0 or -1
  // could be a real preference.
  float f = PlayerPrefs::GetFloat(key, std::numeric_limits<float>::quiet_NaN());
  if (!std::isnan(f)) {
    std::string text = fmt::format("{}", f);
    // Keeps a float distinct from a whole number in the printed text: 2 becomes 2.0, while 2.5 and
    // 1e+20 already show what they are.
    return text.find_first_of(".e") == std::string::npos ? text + ".0" : text;
  }
  return Quote(PlayerPrefs::GetString(key));
}

// Whether some object of that name exists, and whether one of them is active.
struct NamedObjects {
  bool any = false;
  bool active = false;
};
// Several objects may share a name, so the search goes on past the first match and gathers both
// answers. Inactive objects are included, which lets a caller tell "inactive" from "no object of
// that name".
NamedObjects LookUp(const std::string& name) {
  NamedObjects found;
  World::Get().ForEachLoadedRoot([&](GameObject* root) {
    for (Transform* t : root->GetComponentsInChildren<Transform>(true)) {
      if (t->gameObject()->name() != name) continue;
      found.any = true;
      found.active = found.active || t->gameObject()->activeInHierarchy();
    }
  });
  return found;
}

// Through the script's watch when it has one; otherwise only the lines the
// run's memory log still holds.
std::optional<std::string> FirstLineWith(ScriptContext& ctx, const std::string& text) {
  // For a watched text the watch has the last word, even when it answers that no line was found;
  // the memory log is not searched as well.
  if (ctx.logWatch && ctx.logWatch->Watches(text)) return ctx.logWatch->FirstLineWith(text);
  for (const std::string& line : ctx.runtime.log().Lines()) {
    if (line.find(text) != std::string::npos) return line;
  }
  return std::nullopt;
}

// The braces fill the definition by position, so the order here must follow its fields; minArgs
// and maxArgs have the same type and would swap without a compile error.
void Add(std::string name, std::string usage, size_t minArgs, size_t maxArgs,
         std::function<std::string(const ScriptLine&)> check,
         std::function<CommandOutcome(ScriptContext&, const ScriptLine&)> run) {
  ScriptCommands::Register({std::move(name), std::move(usage), minArgs, maxArgs, std::move(check), std::move(run)});
}

}  // namespace

void RegisterCoreCommands() {
  // 0 is a valid count, and kMostRunFrames is the upper bound named in the complaint.
  Add("frames", "frames N", 1, 1, NeedCount, [](ScriptContext& ctx, const ScriptLine& l) {
    ctx.Frames(*ParseRunFramesArg(l.args[0]));
    return CommandOutcome::Pass();
  });

  Add("wait", "wait S", 1, 1, NeedSeconds, [](ScriptContext& ctx, const ScriptLine& l) {
    ctx.RunFor(*ParseRunSecondsArg(l.args[0]));
    return CommandOutcome::Pass();
  });

  Add("expect-log", "expect-log \"TEXT\"", 1, 1, nullptr, [](ScriptContext& ctx, const ScriptLine& l) {
    if (FirstLineWith(ctx, l.args[0])) return CommandOutcome::Pass();
    return CommandOutcome::Fail("a log line containing " + Quote(l.args[0]), "none");
  });

  // Speaks only of lines logged so far; one written by a later frame is not caught, so this
  // belongs after the steps that might log it.
  Add("expect-no-log", "expect-no-log \"TEXT\"", 1, 1, nullptr, [](ScriptContext& ctx, const ScriptLine& l) {
    if (auto line = FirstLineWith(ctx, l.args[0]))
      return CommandOutcome::Fail("no log line containing " + Quote(l.args[0]), Quote(*line));
    return CommandOutcome::Pass();
  });

  Add("expect-scene", "expect-scene N", 1, 1, [](const ScriptLine& l) { return NeedInt(l, 0, "N"); },
      [](ScriptContext&, const ScriptLine& l) {
        int want = *ParseIntArg(l.args[0]);
        int got = SceneManager::GetActiveScene().buildIndex();
        if (got == want) return CommandOutcome::Pass();
        return CommandOutcome::Fail("scene " + std::to_string(want), "scene " + std::to_string(got));
      });

  Add("expect-active", "expect-active NAME", 1, 1, nullptr, [](ScriptContext&, const ScriptLine& l) {
    NamedObjects o = LookUp(l.args[0]);
    if (o.active) return CommandOutcome::Pass();
    return CommandOutcome::Fail(Quote(l.args[0]) + " active", o.any ? "inactive" : "no object of that name");
  });

  Add("expect-inactive", "expect-inactive NAME", 1, 1, nullptr, [](ScriptContext&, const ScriptLine& l) {
    NamedObjects o = LookUp(l.args[0]);
    // Passes only when at least one object has the name and none of them is active, so a misspelt
    // name fails instead of counting as inactive.
    if (o.any && !o.active) return CommandOutcome::Pass();
    return CommandOutcome::Fail(Quote(l.args[0]) + " inactive", o.any ? "active" : "no object of that name");
  });

  Add("expect-pref", "expect-pref KEY N | expect-pref KEY absent", 2, 2,
      [](const ScriptLine& l) {
        if (std::string bad = NeedKey(l); !bad.empty()) return bad;
        // The word absent is let through before the number check, which would refuse it; the run
        // function tests for it first as well, before it dereferences the parsed number.
        return l.args[1] == "absent" ? std::string() : NeedInt(l, 1, "N");
      },
      [](ScriptContext&, const ScriptLine& l) {
        const std::string& key = l.args[0];
        bool has = PlayerPrefs::HasKey(key);
        std::string got = has ? std::to_string(PlayerPrefs::GetInt(key)) : "absent";
        if (l.args[1] == "absent") {
          return has ? CommandOutcome::Fail(Quote(key) + " absent", got) : CommandOutcome::Pass();
        }
        int want = *ParseIntArg(l.args[1]);
        // The default is deliberately not the wanted value, so a fallback can't pass for a match.
        // With 0 wanted the default is 1; a default of 0 would let a key that holds no whole
        // number pass.
        if (has && PlayerPrefs::GetInt(key, want + 1) == want) return CommandOutcome::Pass();
        return CommandOutcome::Fail(Quote(key) + " = " + std::to_string(want), got);
      });

  // The printed form shows the stored kind too: 3, 3.0 and "3" are three different preferences.
  Add("print-pref", "print-pref KEY", 1, 1, NeedKey,
      [](ScriptContext&, const ScriptLine& l) { return PrintLine(l, Quote(l.args[0]) + " = " + PrefText(l.args[0])); });

  Add("set-pref", "set-pref KEY N", 2, 2,
      [](const ScriptLine& l) {
        if (std::string bad = NeedKey(l); !bad.empty()) return bad;
        return NeedInt(l, 1, "N");
      },
      [](ScriptContext&, const ScriptLine& l) {
        PlayerPrefs::SetInt(l.args[0], *ParseIntArg(l.args[1]));
        return CommandOutcome::Pass();
      });

  Add("quit", "quit", 0, 0, nullptr, [](ScriptContext& ctx, const ScriptLine&) {
    ctx.runtime.Quit();
    // Quit is an outcome of its own, neither Pass nor Fail, so whoever runs the script can tell a
    // requested end from a finished step.
    return CommandOutcome{CommandOutcome::Quit, ""};
  });
}

}  // namespace busway
