/*
 * Keeps each group's volume as a whole percentage in PlayerPrefs and hands it to the listener as a
 * fraction, with Step and ApplyStored both going through Apply.
 */
#include "game/audio/volume_settings.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/core/preferences.h"
#include "game/state/pref_keys.h"

namespace busway::VolumeSettings {
namespace {

std::string_view Key(AudioGroup group) {
  return group == AudioGroup::Music ? PrefKeys::MusicVolume : PrefKeys::EffectsVolume;
}

void Apply(AudioGroup group, int percent) {
  AudioListener::set_groupVolume(group, static_cast<float>(percent) / 100.0f);
}

}  // namespace

int Percent(AudioGroup group) { return std::clamp(PlayerPrefs::GetInt(Key(group), 100), 0, 100); }

int Step(AudioGroup group, int steps) {
  // Percent clamps before the step is added: a stored 130 with steps -1 gives 100 - 10 = 90, and
  // 95 with steps 1 stops at 100.
  int percent = std::clamp(Percent(group) + steps * kStep, 0, 100);
  PlayerPrefs::SetInt(Key(group), percent);
  Apply(group, percent);
  return percent;
}

void ApplyStored() {
  Apply(AudioGroup::Music, Percent(AudioGroup::Music));
  Apply(AudioGroup::Effects, Percent(AudioGroup::Effects));
}

}  // namespace busway::VolumeSettings
