#include "game/presentation/whoosh.h"

namespace busway {

void PlayWhooshIfPresent() {}

}  // namespace busway
