#include "game/presentation/stop_animation.h"

#include "engine/core/game_object.h"
#include "engine/physics/collision.h"
#include "engine/render/animation.h"
#include "engine/render/animator.h"

namespace busway {

// The engine's animator only holds parameters; the clip itself is played by
// the Animation beside it, so both stop.
void stopAnimation::OnCollisionEnter(const Collision& collision) {
  GameObject* other = collision.gameObject();
  if (!other || !other->CompareTag("Player")) return;
  if (auto* animator = GetComponent<Animator>()) animator->set_enabled(false);
  if (auto* animation = GetComponent<Animation>()) animation->set_enabled(false);
}

}  // namespace busway
