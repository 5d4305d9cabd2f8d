/*
 * Turns a name into a shared clip by looking in a cache first and then in a fixed table of names
 * and maker functions, so a maker runs at the first request for its clip and not again. The cache
 * and its mutex are function-local statics, which makes them ready even for a request from another
 * static's initialiser.
 */
#include "engine/audio/clip_library.h"

#include <map>
#include <mutex>

#include "engine/audio/clip_synth.h"
#include "engine/core/log.h"

namespace busway {
namespace {
struct Entry {
  const char* name;
  ClipPtr (*make)();
};
constexpr Entry kEntries[] = {
    {"click", ClipSynth::Click},           {"reverse_beep", ClipSynth::ReverseBeep},
    {"level_success", ClipSynth::LevelSuccess}, {"level_fail", ClipSynth::LevelFail},
    {"level_fail2", ClipSynth::LevelFail2}, {"level_up", ClipSynth::LevelUp},
    {"reward", ClipSynth::Reward},         {"whoosh", ClipSynth::Whoosh},
    {"horn", ClipSynth::Horn},             {"crash", ClipSynth::Crash},
    {"growl", ClipSynth::Growl},           {"yelp", ClipSynth::Yelp},
    {"gulp", ClipSynth::Gulp},             {"bark", ClipSynth::Bark},
    {"steps_walk", ClipSynth::StepsWalk},  {"steps_run", ClipSynth::StepsRun},
    {"jump", ClipSynth::Jump},             {"howl", ClipSynth::Howl},
    {"sting", ClipSynth::Sting},           {"rain", ClipSynth::Rain},
    {"engine", ClipSynth::EngineHum},      {"menu_music", ClipSynth::MenuMusic},
    {"gameplay_music", ClipSynth::GameplayMusic},
};

std::mutex& CacheMutex() {
  static std::mutex m;
  return m;
}
// std::less<> lets find take a string_view without building a string for each lookup.
std::map<std::string, ClipPtr, std::less<>>& Cache() {
  static std::map<std::string, ClipPtr, std::less<>> cache;
  return cache;
}
}  // namespace

const std::vector<std::string>& ClipLibrary::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const Entry& e : kEntries) n.emplace_back(e.name);
    return n;
  }();
  return names;
}

ClipPtr ClipLibrary::Get(std::string_view name) {
  // Held while a clip is synthesised, so two threads cannot build the same one, though others wait
  // meanwhile. A maker must not call Get: the mutex is not recursive.
  std::lock_guard lock(CacheMutex());
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  for (const Entry& e : kEntries) {
    if (name == e.name) return cache.emplace(e.name, e.make()).first->second;
  }
  // A miss is not cached, so a wrong name scans the table and warns at each request.
  Log::Warning("ClipLibrary: no clip named \"" + std::string(name) + "\"");
  return nullptr;
}

}  // namespace busway
