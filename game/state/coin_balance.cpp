/*
 * Reads and writes the coin balance under one preference key; Add and Spend both start from Get,
 * so a missing entry counts as 100 for them too.
 */
#include "game/state/coin_balance.h"

#include <algorithm>
#include <limits>

#include "engine/core/preferences.h"
#include "game/state/game_constants.h"

namespace busway {
namespace {
int Saturated(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                              std::numeric_limits<int32_t>::max()));
}
}  // namespace

int CoinBalance::Get() {
  if (!PlayerPrefs::HasKey(GameConstants::coins)) return kStartingCoins;
  return PlayerPrefs::GetInt(GameConstants::coins, 0);
}

int CoinBalance::Add(int amount) {
  // Summing in 64 bits keeps the addition from overflowing before the clamp: 2147483647 plus 5
  // stays 2147483647. A negative amount adds nothing.
  int balance = Saturated(static_cast<int64_t>(Get()) + std::max(amount, 0));
  PlayerPrefs::SetInt(GameConstants::coins, balance);
  return balance;
}

bool CoinBalance::Spend(int price) {
  price = std::max(price, 0);
  int balance = Get();
  if (balance < price) return false;
  // Here price lies between 0 and balance, so the result cannot be negative; a first Spend(30)
  // stores 70.
  PlayerPrefs::SetInt(GameConstants::coins, balance - price);
  return true;
}

}  // namespace busway
