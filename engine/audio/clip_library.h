#pragma once
// ClipLibrary: the game's clips by name, deferred (see AudioClip::Deferred):
// synthesised when their samples are first wanted, and kept for the life of
// the process (they never change, so every world may share them).
// Safe to call from any thread.

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace busway {

class ClipLibrary {
 public:
  // "click", "reverse_beep", "level_success", "level_fail", "level_fail2",
  // "level_up", "reward", "whoosh", "horn", "crash", "growl", "yelp", "gulp",
  // "bark", "steps_walk", "steps_run", "jump", "howl", "sting", "rain",
  // "engine", "menu_music", "gameplay_music".
  static const std::vector<std::string>& Names();
  // An unknown name logs a warning and gives null.
  static ClipPtr Get(std::string_view name);
};

}  // namespace busway
