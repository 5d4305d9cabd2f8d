/*
 * Plays one whoosh clip through an audio source on a child object, with the static _instance
 * naming the newest player, whose object outlives scene changes.
 */
#include "game/audio/sound_manager_script.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/core/log.h"
#include "engine/core/static_state.h"
#include "engine/core/transform.h"
#include "game/audio/sound_manager.h"

namespace busway {

void SoundManager_Script::Awake() {
  // A function-local static runs its initialiser once, so the reset is registered a single time
  // however many players wake.
  static const bool registered =
      (StaticState::Register("SoundManager_Script._instance", [] { _instance = nullptr; }), true);
  (void)registered;
  // Has to come before the assignment below, which overwrites the reference to the older player.
  if (_instance && _instance != this) Destroy(_instance->gameObject());
  _instance = this;
  DontDestroyOnLoad(gameObject());
}

void SoundManager_Script::WhooshSound() {
  // A silenced game stays silent, whooshes included.
  if (!SoundManager::EffectsOn()) return;
  // A missing child and a child without a source both leave source null and end in the warning.
  Transform* child = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
  auto* source = child ? child->gameObject()->GetComponent<AudioSource>() : nullptr;
  if (!source) {
    Log::Warning("SoundManager_Script on \"" + gameObject()->name() + "\": no audio source on its first child");
    return;
  }
  source->set_clip(whooshAudioClip);
  source->Play();
}

GameObject* AddWhooshPlayer() {
  GameObject* root = GameObject::Create("WhooshPlayer");
  GameObject* child = GameObject::Create("WhooshSource");
  child->transform()->SetParent(root->transform(), false);
  child->AddComponent<AudioSource>()->playOnAwake = false;
  root->AddComponent<SoundManager_Script>()->whooshAudioClip = ClipLibrary::Get("whoosh");
  return root;
}

}  // namespace busway
