#pragma once
// How a looping tween begins its next loop.

#include <cstdint>

namespace busway {

enum class LoopType : uint8_t {
  Restart,      // jump back to the start
  Yoyo,         // play backwards, then forwards again
  Incremental,  // carry on from the end by the same change
};

}  // namespace busway
