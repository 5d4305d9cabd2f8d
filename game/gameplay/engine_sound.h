#pragma once
// EngineSound: the hum of the vehicle's engine, on a child of the vehicle.
// Its pitch follows the revolutions (idle to the rev limiter) and its volume
// the throttle, so the player hears the engine work and the gears change. It
// is silent while the engine is off and while the game's effects are off.

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/vehicle/vehicle_controller.h"

namespace busway {

class EngineSound : public Component {
 public:
  Ref<AudioSource> source;
  Ref<VehicleController> vehicle;
  float idlePitch = 0.7f, maxPitch = 1.6f;
  float idleVolume = 0.25f, fullThrottleVolume = 0.7f;

  // What the source is set to for these revolutions and this throttle.
  float PitchFor(float rpm) const;
  float VolumeFor(float throttle) const;

  void Update() override;
  void RemapRefs(const RefRemap& remap) override;
};

}  // namespace busway
