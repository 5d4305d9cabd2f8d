/*
 * Keeps no state: each call forwards to AudioSystem, so all listeners share one pause, one volume
 * and one set of group volumes, and callers need no listener object to reach them.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"

namespace busway {

bool AudioListener::pause() { return AudioSystem::Get().paused(); }

void AudioListener::set_pause(bool paused) { AudioSystem::Get().set_paused(paused); }

float AudioListener::volume() { return AudioSystem::Get().volume(); }

void AudioListener::set_volume(float volume) { AudioSystem::Get().set_volume(volume); }

float AudioListener::groupVolume(AudioGroup group) { return AudioSystem::Get().groupVolume(group); }

void AudioListener::set_groupVolume(AudioGroup group, float volume) { AudioSystem::Get().set_groupVolume(group, volume); }

}  // namespace busway
