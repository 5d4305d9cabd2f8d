/*
 * Builds the signs from the level's star count when enabled; a count of zero or less gives empty
 * text and hides its object.
 */
#include "game/menus/level_stars.h"

#include "engine/core/game_object.h"
#include "game/state/level_results.h"

namespace busway {

std::string LevelStars::Signs(int stars) {
  std::string signs;
  for (int i = 0; i < stars; ++i) signs += "\u2605";
  return signs;
}

void LevelStars::OnEnable() {
  if (!starsText) return;
  int stars = LevelResults::Stars(mode, level);
  starsText->set_text(Signs(stars));
  starsText->gameObject()->SetActive(stars > 0);
}

}  // namespace busway
