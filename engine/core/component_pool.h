#pragma once
// ComponentPool: where components, game objects and their liveness tokens
// live. Components of one size (in practice,
// of one type) are carved in order from shared blocks, so the ones a scene
// builder makes one after another sit side by side and the per-frame walk over
// them reads memory in order. A freed place is reused by the next component of
// its size; blocks are kept for the process. Larger components, and every
// component in the address-sanitizer build, use the plain heap.

#include <cstddef>

namespace busway {

class ComponentPool {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* p, std::size_t size) noexcept;
};

}  // namespace busway
