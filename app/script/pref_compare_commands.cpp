// Commands that compare a stored integer instead of matching it exactly:
// what a drive keeps (a best time, stars, a balance) depends on how the level
// was driven, so a script asks for "at least" or "lower than before".

#include <map>
#include <string>

#include "app/script/script_commands.h"
#include "engine/core/preferences.h"

namespace busway {
namespace {

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

std::string Stored(const std::string& key) {
  return PlayerPrefs::HasKey(key) ? std::to_string(PlayerPrefs::GetInt(key)) : "absent";
}

// What note-pref saw, by key, for expect-pref-lower to compare with.
std::map<std::string, int>& Noted() {
  static std::map<std::string, int> noted;
  return noted;
}

void Add(std::string name, std::string usage, size_t args, std::function<std::string(const ScriptLine&)> check,
         std::function<CommandOutcome(ScriptContext&, const ScriptLine&)> run) {
  ScriptCommands::Register({std::move(name), std::move(usage), args, args, std::move(check), std::move(run)});
}

}  // namespace

void RegisterPrefCompareCommands() {
  Add("expect-pref-at-least", "expect-pref-at-least KEY N", 2,
      [](const ScriptLine& l) {
        return ParseIntArg(l.args[1]) ? "" : "N must be a whole number, not \"" + l.args[1] + "\"";
      },
      [](ScriptContext&, const ScriptLine& l) {
        const std::string& key = l.args[0];
        int least = *ParseIntArg(l.args[1]);
        if (PlayerPrefs::HasKey(key) && PlayerPrefs::GetInt(key, least - 1) >= least) return CommandOutcome::Pass();
        return CommandOutcome::Fail(Quote(key) + " >= " + std::to_string(least), Stored(key));
      });

  Add("note-pref", "note-pref KEY", 1, nullptr, [](ScriptContext&, const ScriptLine& l) {
    const std::string& key = l.args[0];
    if (!PlayerPrefs::HasKey(key)) return CommandOutcome::Fail(Quote(key) + " stored, to note", "absent");
    Noted()[key] = PlayerPrefs::GetInt(key);
    return CommandOutcome::Pass();
  });

  Add("expect-pref-lower", "expect-pref-lower KEY", 1, nullptr, [](ScriptContext&, const ScriptLine& l) {
    const std::string& key = l.args[0];
    auto noted = Noted().find(key);
    if (noted == Noted().end()) return CommandOutcome::Fail(Quote(key) + " noted first (note-pref)", "no note");
    std::string want = Quote(key) + " below the noted " + std::to_string(noted->second);
    if (!PlayerPrefs::HasKey(key)) return CommandOutcome::Fail(want, "absent");
    if (PlayerPrefs::GetInt(key) < noted->second) return CommandOutcome::Pass();
    return CommandOutcome::Fail(want, Stored(key));
  });
}

}  // namespace busway
