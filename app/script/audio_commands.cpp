// Commands that listen: which clip the audio source on an object plays, and
// whether an object and everything under it is silent.

#include <algorithm>
#include <string>
#include <vector>

#include "app/script/script_commands.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/core/core.h"

namespace busway {
namespace {

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// Why a playing source is not heard, or empty when it is: a muted source, one
// at volume 0 (its own, the whole mix's or its group's) or one held by the
// listener's pause goes on playing unheard.
std::string Unheard(const AudioSource& source) {
  if (source.mute) return "muted";
  if (source.volume() <= 0.0f || AudioListener::volume() <= 0.0f || AudioListener::groupVolume(source.group) <= 0.0f) {
    return "at volume 0";
  }
  if (AudioListener::pause() && !source.ignoreListenerPause) return "held by the listener's pause";
  return "";
}

bool Audible(const AudioSource& source) { return source.isPlaying() && Unheard(source).empty(); }

// The clips a source is sounding now: its own clip and any one-shots over it.
std::vector<std::string> Sounding(const AudioSource& source) {
  std::vector<std::string> names;
  if (!Audible(source)) return names;
  if (source.mainVoice().playing && source.mainVoice().clip) names.push_back(source.mainVoice().clip->name());
  for (const AudioSource::Voice& v : source.oneShots()) {
    if (v.playing && v.clip) names.push_back(v.clip->name());
  }
  return names;
}

std::string Listed(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + Quote(n);
  return out;
}

std::string KnownClip(const ScriptLine& l) {
  const auto& names = ClipLibrary::Names();
  if (std::find(names.begin(), names.end(), l.args[1]) != names.end()) return "";
  std::string all;
  for (const std::string& n : names) all += (all.empty() ? "" : ", ") + n;
  return "unknown clip \"" + l.args[1] + "\" (" + all + ")";
}

}  // namespace

void RegisterAudioCommands() {
  ScriptCommands::Register(
      {"expect-playing", "expect-playing NAME \"CLIP\"", 2, 2, KnownClip, [](ScriptContext&, const ScriptLine& l) {
         const std::string& name = l.args[0];
         std::string expected = Quote(name) + " playing " + Quote(l.args[1]);
         GameObject* object = GameObject::Find(name);
         if (!object) return CommandOutcome::Fail(expected, "no active object of that name");
         auto* source = object->GetComponent<AudioSource>();
         if (!source) return CommandOutcome::Fail(expected, "no audio source on it");
         std::vector<std::string> playing = Sounding(*source);
         if (std::find(playing.begin(), playing.end(), l.args[1]) != playing.end()) return CommandOutcome::Pass();
         if (!playing.empty()) return CommandOutcome::Fail(expected, Listed(playing));
         if (source->isPlaying()) return CommandOutcome::Fail(expected, "a source " + Unheard(*source));
         return CommandOutcome::Fail(expected, "nothing playing");
       }});
  ScriptCommands::Register({"expect-silent", "expect-silent NAME", 1, 1, nullptr,
                            [](ScriptContext&, const ScriptLine& l) {
                              const std::string& name = l.args[0];
                              std::string expected = Quote(name) + " silent";
                              GameObject* object = GameObject::Find(name);
                              if (!object) return CommandOutcome::Fail(expected, "no active object of that name");
                              for (AudioSource* s : object->GetComponentsInChildren<AudioSource>()) {
                                std::vector<std::string> playing = Sounding(*s);
                                if (!playing.empty()) {
                                  return CommandOutcome::Fail(
                                      expected, Listed(playing) + " playing on " + Quote(s->gameObject()->name()));
                                }
                              }
                              return CommandOutcome::Pass();
                            }});
}

}  // namespace busway
