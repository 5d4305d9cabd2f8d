#pragma once
// SoundManager_Script: the whoosh an interface element makes as it slides in.
// One lives at a time and the newest wins: when a second one wakes, the older
// one's object goes. Its object survives scene changes.
//
// Scene builders call AddWhooshPlayer(); the tween components reach it through
// SoundManager_Script::_instance.

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace busway {

class SoundManager_Script : public Component {
 public:
  static inline Ref<SoundManager_Script> _instance;
  ClipPtr whooshAudioClip;

  void Awake() override;
  // Plays whooshAudioClip on the audio source of the first child object.
  void WhooshSound();
};

// A whoosh player ("WhooshPlayer", its source on the child "WhooshSource")
// in the scene being built.
GameObject* AddWhooshPlayer();

}  // namespace busway
