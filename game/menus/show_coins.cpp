/*
 * Refreshes a coin text from the stored balance whenever the display is enabled.
 */
#include "game/menus/show_coins.h"

#include <string>

#include "engine/core/preferences.h"
#include "game/state/game_constants.h"

namespace busway {

void showCoins::OnEnable() {
  // Tests for the key, not the value, so a balance spent down to 0 is not topped up again.
  if (!PlayerPrefs::HasKey(GameConstants::coins)) PlayerPrefs::SetInt(GameConstants::coins, kStartingCoins);
  updateCoins();
}

void showCoins::updateCoins() {
  if (coinsTxt) coinsTxt->set_text(std::to_string(PlayerPrefs::GetInt(GameConstants::coins, 0)));
}

void showCoins::RemapRefs(const RefRemap& remap) { remap(coinsTxt); }

}  // namespace busway
