#pragma once
// The player's music and effects volumes: whole percentages in steps of 10,
// stored as "MusicVolume" and "EffectsVolume" (100 when absent; a stored value
// outside 0..100 reads clamped) and applied to the listener's two groups.
// Every scene's sound object applies them as the scene is built.

#include "engine/audio/audio_source.h"

namespace busway::VolumeSettings {

inline constexpr int kStep = 10;

// The stored percentage of `group`.
int Percent(AudioGroup group);
// Raises or lowers by `steps` x 10 within 0..100, stores, applies; the new value.
int Step(AudioGroup group, int steps);
// Both stored volumes onto the listener.
void ApplyStored();

}  // namespace busway::VolumeSettings
