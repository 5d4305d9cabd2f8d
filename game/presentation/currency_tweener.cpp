/*
 * Spawns coins under its own transform and flies each to a target that may have another parent and
 * scale. AddCurrency fills currencyPool, FlyAway sends the pooled coins after a pause, and Arrived
 * removes and destroys each one. The pool lets OnDisable find the coins that have not arrived.
 */
#include "game/presentation/currency_tweener.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/tween/ui_tweens.h"

namespace busway {

void CurrencyTweener::OnEnable() { currencyPool.clear(); }

void CurrencyTweener::OnDisable() {
  // The routine stops with the object; coins it left mid-way would hang there.
  for (Ref<RectTransform>& coin : currencyPool) {
    if (!coin) continue;
    // The tween is killed before its coin is destroyed, so it does not go on driving a coin that
    // is gone.
    Tweens::Kill(coin.get());
    Destroy(coin->gameObject());
  }
  currencyPool.clear();
}

void CurrencyTweener::AddCurrency() {
  if (!currencyPrefab || !targetTransform) {
    Log::Warning("CurrencyTweener: no coin or no target to fly to; no coins");
    return;
  }
  // A request for 80 sends 50, and a negative one sends none.
  int32_t amount = std::clamp(currencyAmount, int32_t{0}, kMaxCoins);
  if (amount != currencyAmount) {
    Log::Warning(fmt::format("CurrencyTweener: {} coins asked for, {} sent", currencyAmount, amount));
  }
  for (int32_t i = 0; i < amount; ++i) {
    GameObject* coin = GameObject::Instantiate(currencyPrefab.get(), transform());
    coin->SetActive(true);
    if (auto* rect = coin->GetComponent<RectTransform>()) currencyPool.push_back(rect);
  }
  Vector2 target = targetTransform->anchoredPosition();
  Log::Info(fmt::format("({:.2f}, {:.2f})", target.x, target.y));
  StartCoroutine(FlyAway());
}

Routine CurrencyTweener::FlyAway() {
  co_await WaitForSecondsRealtime{1.0f};
  // A copy: coins that arrive leave the pool while later ones are still sent.
  std::vector<Ref<RectTransform>> coins = currencyPool;
  for (Ref<RectTransform>& coin : coins) {
    // A coin may have been destroyed while the routine waited between frames.
    if (!coin) continue;
    Fly(coin.get());
    co_await NextFrame{};
  }
}

// The counter's point on the screen, in the units the coin's anchored
// position is counted in.
void CurrencyTweener::Fly(RectTransform* coin) {
  if (!targetTransform) return;
  Vector2 goal = targetTransform->LocalToScreen({0, 0});
  Vector2 from = coin->LocalToScreen({0, 0});
  Vector2 perUnit = coin->screenScale();
  Vector3 own = coin->transform()->localScale();
  // Dividing out the coin's own scale leaves pixels per parent unit. With a screen scale of 1 and
  // an own scale of 0.5 that is 2, so a gap of 300 pixels becomes a move of 150. A zero scale
  // falls back to 1 here.
  Vector2 parentUnit{own.x != 0 ? perUnit.x / own.x : 1.0f, own.y != 0 ? perUnit.y / own.y : 1.0f};
  Vector2 delta{parentUnit.x != 0 ? (goal.x - from.x) / parentUnit.x : 0.0f,
                parentUnit.y != 0 ? (goal.y - from.y) / parentUnit.y : 0.0f};
  // The callback holds a Ref instead of the raw pointer, so Arrived can test whether the coin
  // still exists.
  Ref<RectTransform> ref = coin;
  Tweens::AnchorPos(coin, coin->anchoredPosition() + delta, Random::Range(0.25f, 0.5f))
      .SetUpdate(true)
      .OnComplete([this, ref] { Arrived(ref.get()); });
}

void CurrencyTweener::Arrived(RectTransform* coin) {
  if (!coin) return;
  // Drops entries whose coin is already gone along with the one that arrived.
  std::erase_if(currencyPool, [coin](const Ref<RectTransform>& r) { return !r || r.get() == coin; });
  Destroy(coin->gameObject());
}

}  // namespace busway
