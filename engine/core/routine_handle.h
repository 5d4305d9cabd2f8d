#pragma once
// The name of one started routine, on its own so that the scheduler's parts
// can hold it without the coroutine types.

#include <cstdint>

namespace busway {

// Identifies one started routine; stale handles are harmless.
struct RoutineHandle {
  uint32_t slot = UINT32_MAX;
  uint32_t generation = 0;
  bool valid() const { return slot != UINT32_MAX; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace busway
