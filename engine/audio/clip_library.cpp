/*
 * Serves clips by name from one fixed table. Get takes the lock and looks in the shared map; on a
 * miss it turns the matching table row into a deferred clip and stores that, so later calls for
 * the name return the same pointer. The row's make function is left for the clip to call.
 */
#include "engine/audio/clip_library.h"

#include <cmath>
#include <map>
#include <mutex>

#include "engine/audio/clip_synth.h"
#include "engine/core/log.h"

namespace busway {
namespace {
struct Entry {
  const char* name;
  double seconds;  // known up front, so that nothing is made to learn a clip's length
  ClipPtr (*make)();
};
// The first row with a matching name wins. Change a row's seconds together with the length its
// function builds, since the sample count announced up front comes from here.
constexpr Entry kEntries[] = {
    {"click", 0.05, ClipSynth::Click},
    {"reverse_beep", 1.0, ClipSynth::ReverseBeep},
    {"level_success", 1.6, ClipSynth::LevelSuccess},
    {"level_fail", 1.4, ClipSynth::LevelFail},
    {"level_fail2", 1.0, ClipSynth::LevelFail2},
    {"level_up", 0.8, ClipSynth::LevelUp},
    {"reward", 0.4, ClipSynth::Reward},
    {"whoosh", 0.5, ClipSynth::Whoosh},
    {"horn", 0.6, ClipSynth::Horn},
    {"crash", 0.8, ClipSynth::Crash},
    {"growl", 0.7, ClipSynth::Growl},
    {"yelp", 0.35, ClipSynth::Yelp},
    {"gulp", 0.5, ClipSynth::Gulp},
    {"bark", 0.5, ClipSynth::Bark},
    {"steps_walk", 1.0, ClipSynth::StepsWalk},
    {"steps_run", 0.6, ClipSynth::StepsRun},
    {"jump", 0.4, ClipSynth::Jump},
    {"howl", 1.2, ClipSynth::Howl},
    {"sting", 2.0, ClipSynth::Sting},
    {"rain", 4.0, ClipSynth::Rain},
    {"engine", 1.0, ClipSynth::EngineHum},
    {"menu_music", 8.0, ClipSynth::MenuMusic},
    {"gameplay_music", 6.0, ClipSynth::GameplayMusic},
};

// The clip as the game holds it: synthesised on first play where a device
// listens, never while a scene that plays it is built.
ClipPtr Defer(const Entry& e) {
  // Rounded, because a product can land a hair under the whole count: 0.35 s at 44100 Hz is 15435
  // samples, and cutting could drop one.
  const int samples = static_cast<int>(std::lround(e.seconds * AudioClip::kDefaultFrequency));
  return AudioClip::Deferred(e.name, samples, [make = e.make] { return make()->samples(); });
}

std::mutex& CacheMutex() {
  static std::mutex m;
  return m;
}
// std::less<> lets find take the string_view as it is, with no temporary string.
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
  std::lock_guard lock(CacheMutex());
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  for (const Entry& e : kEntries) {
    if (name == e.name) return cache.emplace(e.name, Defer(e)).first->second;
  }
  // A miss is not stored, so a further call with the same unknown name searches and logs again.
  Log::Warning("ClipLibrary: no clip named \"" + std::string(name) + "\"");
  return nullptr;
}

}  // namespace busway
