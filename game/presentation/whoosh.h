#pragma once
// The whoosh of an element sliding in, played only where the scene has a
// whoosh player: looking for it never makes one.

namespace busway {

void PlayWhooshIfPresent();

}  // namespace busway
