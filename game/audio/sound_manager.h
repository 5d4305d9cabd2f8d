#pragma once
// SoundManager: the game's numbered sound effects and its two music tracks,
// played through a handful of audio sources on child objects, and the music
// and effect switches it stores ("MusicStatus", "SoundStatus": 0 started,
// 1 stopped). It sits on the object tagged "Sound", whose own plain audio
// source is the menus' click, and that object survives scene changes.
//
// Scene builders never add the component by hand: they call
//
//   GameObject* sound = AddSoundManager();
//
// which hands back the one surviving sound object when an earlier scene made
// it, and otherwise lays it out in the scene being built (named "SoundManager",
// tagged "Sound", the click source on it, one child per source field, every
// clip field filled from the clip library). A menu that is visited again and
// again therefore keeps one sound object, and references a builder takes to it
// stay good across scene changes.

#include <array>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace busway {

class SoundManager : public Component {
 public:
  // Effect clips, in declaration order.
  ClipPtr RewardSound, DogAttack1Sound, DogAttack2Sound, levelSuccessSound, levelFailSound, levelFail2Sound, Rain,
      Drinking, Eating, DerCutScene, buttonClickSound, DogRunningSound, DogWalkSound, DogGotHitSound, DogJumpSound,
      DogdeathSound, LevelUp, DogPuppiesSound, DogMeetfriendSound, HenDyingSound, RabbitDyingSound, SheepDyingSound,
      StagDyingSound, ZebraDyingSound, CowDyingSound, CrocoDileDyingSound, BearDyingSound, FoxDyingSound,
      WolfDyingSound, LionDyingSound, ElephantDyingSound, PnatherDyingSound, RhinoDyingSound, CowAttackSound,
      CrocoDileAttackSound, BearAttackSound, FoxAttackSound, WolfAttackSound, LionAttackSound, ElephantAttackSound,
      PnatherAttackSound, RhinoAttackSound;
  // Music clips.
  ClipPtr menuMusic, gamePlayMusic;
  // The objects whose audio source plays each kind of sound; the source is
  // looked up on the object at each play.
  Ref<GameObject> SoundAudioSource, SoundAudioSourceAnimal, SoundAudioHit1, SoundAudioHit2, SoundAudioGotHit,
      SoundAudioDeath, SoundJump, MusicAudioSource;

  int32_t mSoundPreviousID = 0;
  int32_t mSoundCurrentID = 0;
  Ref<SoundManager> instance;

  static constexpr int kLastSoundID = 44;

  // The sound manager whose object survives scene changes, if one does.
  static SoundManager* Surviving();
  // The menu's sound switch is the master: with it off nothing plays. Under
  // it, the stored switches silence the effects or the music alone.
  static bool EffectsOn();
  static bool MusicOn();

  void Awake() override;

  // Effect by id (0 click, 1 looped level success, 2 level fail, ...); ids
  // outside the table are only recorded. Nothing plays while sound is off.
  void PlaySound(int pSoundID);
  // Waits pDelay seconds of scaled time, then plays pSound on the source of
  // `Sound` from its start, looped or not, at volume pPitch.
  Routine PlaySoundWithDelay(Ref<GameObject> Sound, ClipPtr pSound, float pDelay, bool pLooped, float pPitch);
  // 0 the menu music, 1 the gameplay music; any other id does nothing.
  void PlayMusic(int pMusicID);

  void StartMusic();
  void StopMusic();
  void StartSound();
  void StopSound();
  void changeVolume();

  void RemapRefs(const RefRemap& remap) override {
    for (Ref<GameObject>* r : SourceFields()) remap(*r);
    remap(instance);
  }

 private:
  std::array<Ref<GameObject>*, 8> SourceFields() {
    return {&SoundAudioSource, &SoundAudioSourceAnimal, &SoundAudioHit1, &SoundAudioHit2,
            &SoundAudioGotHit, &SoundAudioDeath,        &SoundJump,      &MusicAudioSource};
  }
  static AudioSource* SourceOn(const Ref<GameObject>& object, const char* field);
};

// The surviving sound object, or a new one laid out in the scene being built.
GameObject* AddSoundManager();

}  // namespace busway
