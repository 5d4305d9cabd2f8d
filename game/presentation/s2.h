#pragma once
// S2: the bouncing-ball toy. It springs off walls, counts the player's hits
// and, at the fifth, takes its two companion balls away.

#include <cstdint>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace busway {

class S2 : public Component {
 public:
  static constexpr int32_t kHitsToClear = 5;

  Ref<GameObject> ball1, ball2;
  Ref<AudioSource> sound1, sound2;
  int32_t collisionCount = 0;

  void OnCollisionEnter(const Collision& collision) override;
  void Update() override;
  void RemapRefs(const RefRemap& remap) override {
    remap(ball1);
    remap(ball2);
    remap(sound1);
    remap(sound2);
  }
};

}  // namespace busway
