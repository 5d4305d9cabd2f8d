#include "game/presentation/whoosh.h"

#include "game/audio/sound_manager_script.h"

namespace busway {

// The live player's handle, never an Instance-style lookup: a scene without a
// whoosh player stays without one.
void PlayWhooshIfPresent() {
  if (SoundManager_Script* player = SoundManager_Script::_instance.get()) player->WhooshSound();
}

}  // namespace busway
