/*
 * Plays numbered sound effects and two music tracks through audio sources held by a manager that
 * outlives its scene. PlaySound looks its number up in a constant table, whose row names a source
 * and a clip as member pointers, and either stops that source or starts a routine that loads and
 * plays the clip. Effects and music each have a stored switch, and both also depend on
 * GameConstants::isSoundOn. AddSoundManager builds the whole object in code, or hands back the
 * surviving one.
 */
#include "game/audio/sound_manager.h"

#include <string>

#include "engine/audio/clip_library.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/static_state.h"
#include "engine/core/transform.h"
#include "game/audio/volume_settings.h"
#include "game/state/game_constants.h"
#include "game/state/pref_keys.h"

namespace busway {
namespace {

// The stored switches read the other way round from a flag: 0 is on and 1 is off.
constexpr int kStarted = 0;
constexpr int kStopped = 1;

// The reset callback is registered on the first call, before anyone can have stored a manager
// here.
Ref<SoundManager>& Survivor() {
  static Ref<SoundManager> survivor;
  static const bool registered =
      (StaticState::Register("SoundManager.survivor", [] { survivor = nullptr; }), true);
  (void)registered;
  return survivor;
}

using SourceField = Ref<GameObject> SoundManager::*;
using ClipField = ClipPtr SoundManager::*;

// One row of the effect table: play `clip` on `source`, or stop `source`.
struct Effect {
  // A member pointer names a field, not an object, so one constant table serves any manager and
  // the field is read when the sound is played.
  SourceField source;
  // A null here is not the same as naming a field whose clip is empty: that row still takes the
  // play path.
  ClipField clip;  // null: the row stops its source
  float delay;
  bool looped;
  // Ends up as the source's volume.
  float level;
};

constexpr SourceField kGeneral = &SoundManager::SoundAudioSource;
constexpr SourceField kAnimal = &SoundManager::SoundAudioSourceAnimal;

// The parameters are ordered by how often a row needs them, not as in Effect; the braces below put
// them back in field order, with delay before looped.
constexpr Effect Play(SourceField source, ClipField clip, float level = 1.0f, bool looped = false,
                      float delay = 0.0f) {
  return {source, clip, delay, looped, level};
}
constexpr Effect Stop(SourceField source) { return {source, nullptr, 0.0f, false, 0.0f}; }

using SM = SoundManager;
// A row's position is its sound ID, so inserting one in the middle renumbers all that follow,
// whatever the numbers beside them say. Rows 1, 6, 7 and 12 loop on the general source, and row 11
// is the one that silences it.
constexpr Effect kEffects[SoundManager::kLastSoundID + 1] = {
    /* 0 */ Play(kGeneral, &SM::buttonClickSound, 0.5f),
    /* 1 */ Play(kGeneral, &SM::levelSuccessSound, 1.0f, true),
    /* 2 */ Play(kGeneral, &SM::levelFailSound),
    /* 3 */ Play(&SM::SoundAudioHit1, &SM::DogAttack1Sound, 0.6f),
    /* 4 */ Play(&SM::SoundAudioHit2, &SM::DogAttack2Sound, 0.6f),
    /* 5 */ Play(&SM::SoundAudioGotHit, &SM::DogGotHitSound, 0.6f),
    /* 6 */ Play(kGeneral, &SM::DogRunningSound, 0.6f, true),
    /* 7 */ Play(kGeneral, &SM::DogWalkSound, 0.6f, true),
    /* 8 */ Play(&SM::SoundJump, &SM::DogJumpSound),
    /* 9 */ Play(&SM::SoundAudioDeath, &SM::DogdeathSound),
    /* 10 */ Play(kGeneral, &SM::LevelUp),
    /* 11 */ Stop(kGeneral),
    /* 12 */ Play(kGeneral, &SM::LevelUp, 1.0f, true),
    /* 13 */ Play(kGeneral, &SM::DogMeetfriendSound),
    /* 14 */ Play(kAnimal, &SM::HenDyingSound),
    /* 15 */ Play(kAnimal, &SM::RabbitDyingSound),
    /* 16 */ Play(kAnimal, &SM::SheepDyingSound),
    /* 17 */ Play(kAnimal, &SM::StagDyingSound),
    /* 18 */ Play(kAnimal, &SM::ZebraDyingSound),
    /* 19 */ Play(kAnimal, &SM::CowDyingSound),
    /* 20 */ Play(kAnimal, &SM::CrocoDileDyingSound),
    /* 21 */ Play(kAnimal, &SM::BearDyingSound),
    /* 22 */ Play(kAnimal, &SM::FoxDyingSound),
    /* 23 */ Play(kAnimal, &SM::WolfDyingSound),
    /* 24 */ Play(kAnimal, &SM::LionDyingSound),
    /* 25 */ Play(kAnimal, &SM::ElephantDyingSound),
    /* 26 */ Play(kAnimal, &SM::PnatherDyingSound),
    /* 27 */ Play(kAnimal, &SM::RhinoDyingSound),
    /* 28 */ Play(kAnimal, &SM::CowAttackSound),
    /* 29 */ Play(kAnimal, &SM::CrocoDileAttackSound),
    /* 30 */ Play(kAnimal, &SM::BearAttackSound),
    /* 31 */ Play(kAnimal, &SM::FoxAttackSound),
    /* 32 */ Play(kAnimal, &SM::WolfAttackSound),
    /* 33 */ Play(kAnimal, &SM::LionAttackSound),
    /* 34 */ Play(kAnimal, &SM::ElephantAttackSound),
    /* 35 */ Play(kAnimal, &SM::PnatherAttackSound),
    /* 36 */ Play(kAnimal, &SM::RhinoAttackSound),
    /* 37 */ Stop(kAnimal),
    /* 38 */ Stop(&SM::SoundAudioDeath),
    /* 39 */ Play(kGeneral, &SM::levelFail2Sound),
    /* 40 */ Play(kGeneral, &SM::Rain),
    /* 41 */ Play(kGeneral, &SM::Drinking, 1.0f, false, 2.0f),
    /* 42 */ Play(kGeneral, &SM::Eating, 1.0f, false, 1.5f),
    /* 43 */ Play(kGeneral, &SM::DerCutScene, 1.0f, false, 1.0f),
    /* 44 */ Play(kGeneral, &SM::RewardSound, 1.0f, false, 1.0f),
};

// What each clip field sounds like. The animal sounds share a few cries,
// growls and steps: no level of ours has animals in it yet.
struct ClipChoice {
  ClipField field;
  const char* clip;
};
// Several fields may share a clip: Drinking and Eating both use "gulp" and differ only in their
// delay, 2 and 1.5 seconds. A field not listed here gets no clip from AddSoundManager.
constexpr ClipChoice kClips[] = {
    {&SM::RewardSound, "reward"},          {&SM::DogAttack1Sound, "growl"},
    {&SM::DogAttack2Sound, "bark"},        {&SM::levelSuccessSound, "level_success"},
    {&SM::levelFailSound, "level_fail"},   {&SM::levelFail2Sound, "level_fail2"},
    {&SM::Rain, "rain"},                   {&SM::Drinking, "gulp"},
    {&SM::Eating, "gulp"},                 {&SM::DerCutScene, "sting"},
    {&SM::buttonClickSound, "click"},      {&SM::DogRunningSound, "steps_run"},
    {&SM::DogWalkSound, "steps_walk"},     {&SM::DogGotHitSound, "yelp"},
    {&SM::DogJumpSound, "jump"},           {&SM::DogdeathSound, "howl"},
    {&SM::LevelUp, "level_up"},            {&SM::DogPuppiesSound, "yelp"},
    {&SM::DogMeetfriendSound, "bark"},     {&SM::HenDyingSound, "howl"},
    {&SM::RabbitDyingSound, "howl"},       {&SM::SheepDyingSound, "howl"},
    {&SM::StagDyingSound, "howl"},         {&SM::ZebraDyingSound, "howl"},
    {&SM::CowDyingSound, "howl"},          {&SM::CrocoDileDyingSound, "howl"},
    {&SM::BearDyingSound, "howl"},         {&SM::FoxDyingSound, "howl"},
    {&SM::WolfDyingSound, "howl"},         {&SM::LionDyingSound, "howl"},
    {&SM::ElephantDyingSound, "howl"},     {&SM::PnatherDyingSound, "howl"},
    {&SM::RhinoDyingSound, "howl"},        {&SM::CowAttackSound, "growl"},
    {&SM::CrocoDileAttackSound, "growl"},  {&SM::BearAttackSound, "growl"},
    {&SM::FoxAttackSound, "growl"},        {&SM::WolfAttackSound, "growl"},
    {&SM::LionAttackSound, "growl"},       {&SM::ElephantAttackSound, "growl"},
    {&SM::PnatherAttackSound, "growl"},    {&SM::RhinoAttackSound, "growl"},
    {&SM::menuMusic, "menu_music"},        {&SM::gamePlayMusic, "gameplay_music"},
};

// Saves at once, so a changed switch does not depend on a later save.
void StoreSwitch(std::string_view key, int value) {
  PlayerPrefs::SetInt(key, value);
  PlayerPrefs::Save();
}

}  // namespace

SoundManager* SoundManager::Surviving() { return Survivor().get(); }

// A player who has never touched the switch has no stored value, and the default counts as on.
// Anything other than 1 is on as well.
bool SoundManager::EffectsOn() {
  return GameConstants::isSoundOn && PlayerPrefs::GetInt(PrefKeys::SoundStatus, kStarted) != kStopped;
}

bool SoundManager::MusicOn() {
  return GameConstants::isSoundOn && PlayerPrefs::GetInt(PrefKeys::MusicStatus, kStarted) != kStopped;
}

void SoundManager::Awake() {
  // The newest manager to wake becomes the instance, even when an older one stays the survivor, so
  // the two can differ.
  instance = this;
  // A second copy would go on surviving beside the first, and every menu
  // visit would add one more: only the first keeps its object alive.
  SoundManager* survivor = Surviving();
  // Testing against this as well lets the survivor itself pass without a warning.
  if (survivor && survivor != this) {
    Log::Warning("SoundManager on \"" + gameObject()->name() + "\": the sound manager on \"" +
                 survivor->gameObject()->name() + "\" already survives scene changes; this one stays with its scene");
  } else {
    DontDestroyOnLoad(gameObject());
    Survivor() = this;
  }
  PlayerPrefs::Save();
}

// Null means there is nothing to play on, and the reason has been logged; callers just skip their
// work. The field text is used only in the warning about a missing object.
AudioSource* SoundManager::SourceOn(const Ref<GameObject>& object, const char* field) {
  if (!object) {
    Log::Warning(std::string("SoundManager: no object in ") + field + "; nothing plays");
    return nullptr;
  }
  auto* source = object->GetComponent<AudioSource>();
  if (!source) Log::Warning("SoundManager: no audio source on \"" + object->name() + "\"; nothing plays");
  return source;
}

// With effects off, nothing happens at all: the current and previous IDs stay as they were and
// stop rows are not carried out either.
void SoundManager::PlaySound(int pSoundID) {
  if (!EffectsOn()) return;
  mSoundPreviousID = mSoundCurrentID;
  mSoundCurrentID = pSoundID;
  // Checked after the IDs are noted, so an unknown number still becomes the current ID but never
  // indexes the table.
  if (pSoundID < 0 || pSoundID > kLastSoundID) return;
  const Effect& e = kEffects[pSoundID];
  if (!e.clip) {
    if (AudioSource* source = SourceOn(this->*e.source, "the source to stop")) source->Stop();
    return;
  }
  // The object and clip are passed by value, so the routine holds its own copies through a delay
  // and does not depend on the fields staying unchanged.
  StartCoroutine(PlaySoundWithDelay(this->*e.source, this->*e.clip, e.delay, e.looped, e.level));
}

// Despite its name, pPitch is a volume: the button click, ID 0, passes 0.5 and plays at half
// level.
Routine SoundManager::PlaySoundWithDelay(Ref<GameObject> Sound, ClipPtr pSound, float pDelay, bool pLooped,
                                         float pPitch) {
  // Waits of no length would still cost a frame: the click must come with the press.
  if (pDelay > 0.0f) {
    co_await WaitForSeconds{pDelay};
    // Sound switched off during the wait: the late effect stays silent too.
    if (!EffectsOn()) co_return;
  }
  AudioSource* source = SourceOn(Sound, "the effect's source");
  if (!source) co_return;
  // Sounds on the same source take each other's place: a click during the looped success sound
  // puts its own clip on the general source.
  source->set_clip(std::move(pSound));
  // Set for each sound, or a click after the running steps would inherit their loop.
  source->loop = pLooped;
  source->set_volume(pPitch);
  source->Play();
}

// 0 is the menu track and 1 the gameplay track; other numbers leave the music as it is.
void SoundManager::PlayMusic(int pMusicID) {
  if (pMusicID != 0 && pMusicID != 1) return;
  AudioSource* source = SourceOn(MusicAudioSource, "MusicAudioSource");
  if (!source) return;
  source->mute = false;
  source->set_volume(1.0f);
  source->set_clip(pMusicID == 0 ? menuMusic : gamePlayMusic);
  // The track is chosen either way, so switching music on later plays the right one.
  if (MusicOn()) source->Play();
}

// The choice is stored even while isSoundOn is false, though nothing plays then. Otherwise the
// source starts with whatever clip it already holds.
void SoundManager::StartMusic() {
  StoreSwitch(PrefKeys::MusicStatus, kStarted);
  if (!GameConstants::isSoundOn) return;
  if (AudioSource* source = SourceOn(MusicAudioSource, "MusicAudioSource")) source->Play();
}

void SoundManager::StopMusic() {
  StoreSwitch(PrefKeys::MusicStatus, kStopped);
  if (AudioSource* source = SourceOn(MusicAudioSource, "MusicAudioSource")) source->Stop();
}

// Restarts nothing: the next PlaySound reads the stored switch.
void SoundManager::StartSound() { StoreSwitch(PrefKeys::SoundStatus, kStarted); }

// Storing the switch also silences effects still waiting out their delay, since the routine checks
// it again before playing.
void SoundManager::StopSound() {
  StoreSwitch(PrefKeys::SoundStatus, kStopped);
  // A looped effect would otherwise go on for good.
  for (Ref<GameObject>* field : SourceFields()) {
    // Music has its own switch and must keep playing. Empty fields are passed over without the
    // warning that SourceOn would log.
    if (field == &MusicAudioSource || !*field) continue;
    if (auto* source = (*field)->GetComponent<AudioSource>()) source->Stop();
  }
}

void SoundManager::changeVolume() { PlayerPrefs::Save(); }

GameObject* AddSoundManager() {
  // Comes before the early return, so the stored volumes are applied on each call, even when no
  // new manager is built.
  VolumeSettings::ApplyStored();
  // Returning the survivor lets each scene call this without piling up managers.
  if (SoundManager* live = SoundManager::Surviving()) return live->gameObject();
  GameObject* root = GameObject::Create("SoundManager");
  root->set_tag("Sound");
  // The menus' click.
  auto* click = root->AddComponent<AudioSource>();
  click->playOnAwake = false;
  click->set_clip(ClipLibrary::Get("click"));

  auto* manager = root->AddComponent<SoundManager>();
  // The clips must be in place before the music source below copies menuMusic.
  for (const ClipChoice& c : kClips) manager->*c.field = ClipLibrary::Get(c.clip);
  // One child per field, because a source holds a single clip: the two hit sounds, IDs 3 and 4,
  // can then overlap instead of replacing each other.
  auto source = [&](const char* name) {
    GameObject* child = GameObject::Create(name);
    child->transform()->SetParent(root->transform(), false);
    child->AddComponent<AudioSource>()->playOnAwake = false;
    return child;
  };
  manager->SoundAudioSource = source("SoundAudioSource");
  manager->SoundAudioSourceAnimal = source("SoundAudioSourceAnimal");
  manager->SoundAudioHit1 = source("SoundAudioHit1");
  manager->SoundAudioHit2 = source("SoundAudioHit2");
  manager->SoundAudioGotHit = source("SoundAudioGotHit");
  manager->SoundAudioDeath = source("SoundAudioDeath");
  manager->SoundJump = source("SoundJump");
  manager->MusicAudioSource = source("MusicAudioSource");
  auto* music = manager->MusicAudioSource->GetComponent<AudioSource>();
  // PlayMusic and StartMusic never touch the loop flag, so it is set once here for both tracks.
  music->loop = true;
  music->group = AudioGroup::Music;
  music->set_clip(manager->menuMusic);  // so StartMusic has a track before any PlayMusic
  return root;
}

}  // namespace busway
