/*
 * Drives the audio source from the engine's state each frame. It stops the source unless there is
 * a vehicle with its engine running and effects are on; otherwise it sets pitch and volume before
 * playing, so the sound starts at the current values.
 */
#include "game/gameplay/engine_sound.h"

#include "engine/core/math.h"
#include "game/audio/sound_manager.h"

namespace busway {

float EngineSound::PitchFor(float rpm) const {
  const GearboxTuning& gears = vehicle ? vehicle->tuning.gearbox : GearboxTuning{};
  float span = gears.maxRpm - gears.idleRpm;
  // The share runs from 0 at idle to 1 at maxRpm, clamped; halfway gives pitch 1.15 with the
  // default fields. An empty span stays at idle pitch.
  float revs = span > 0 ? Mathf::Clamp01((rpm - gears.idleRpm) / span) : 0.0f;
  return Mathf::Lerp(idlePitch, maxPitch, revs);
}

float EngineSound::VolumeFor(float throttle) const {
  return Mathf::Lerp(idleVolume, fullThrottleVolume, Mathf::Clamp01(throttle));
}

void EngineSound::Update() {
  AudioSource* out = source.get();
  VehicleController* car = vehicle.get();
  if (!out) return;
  bool on = car && car->engineRunning() && SoundManager::EffectsOn();
  if (!on) {
    if (out->isPlaying()) out->Stop();
    return;
  }
  out->set_pitch(PitchFor(car->engineRPM()));
  out->set_volume(VolumeFor(car->throttleInput));
  if (!out->isPlaying()) out->Play();
}

void EngineSound::RemapRefs(const RefRemap& remap) {
  remap(source);
  remap(vehicle);
}

}  // namespace busway
