#pragma once
// AudioListener: the ears of the scene, usually on the main camera, and the
// global pause and volume of all game sound. The pause and volume belong to the
// world, so a new world starts unpaused at full volume.

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

namespace busway {

class AudioListener : public Component {
 public:
  // While paused, sources stand still (their position holds) unless they ignore
  // the listener pause.
  static bool pause();
  static void set_pause(bool paused);
  // Scales the whole mix; clamped to 0..1.
  static float volume();
  static void set_volume(float volume);
  // Scales the sources of one group (music or effects) under the whole mix; 0..1.
  static float groupVolume(AudioGroup group);
  static void set_groupVolume(AudioGroup group, float volume);
};

}  // namespace busway
