#pragma once
// CoinBalance: the stored coin balance ("coins") as play earns and spends it.
// The balance stops at the 32-bit limits instead of wrapping, as the menu's
// coin reward does. A balance that was never stored counts as the starting
// grant the first coin display would give, so coins earned before the menu
// was ever shown add to it instead of replacing it.

#include <cstdint>

namespace busway {

class CoinBalance {
 public:
  static constexpr int kStartingCoins = 100;

  static int Get();
  // Adds `amount` (0 or more) and returns the new balance.
  static int Add(int amount);
  // Takes `price` (0 or more) when the balance covers it; false, and nothing
  // taken, when it does not.
  static bool Spend(int price);
};

}  // namespace busway
