#pragma once
// Game audio, headless: clips made in code, sources that play them, the global
// listener pause, and a mixer the app's sound device pulls samples from.
//
//   AudioClip      mono float samples at 44100 Hz, immutable
//   ClipSynth      builds every clip of the game in code
//   ClipLibrary    clips by name ("click", "reverse_beep", "menu_music", ...), cached
//   AudioSource    clip, loop, volume, mute, pitch, Play/Stop/Pause, PlayOneShot
//   AudioListener  the global pause and volume
//   AudioSystem    advances sources on real time; lists what plays
//   AudioMixer     thread-safe: the app's callback mixes the playing voices

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/clip_library.h"
#include "engine/audio/clip_synth.h"
