#pragma once
// CurrencyTweener: a burst of coins that fly from here to the coin counter.
// AddCurrency makes currencyAmount coins (at most kMaxCoins) and, after a
// second of real time, sends them off one a frame; each coin goes when it
// arrives, and any still on the way go when the burst's object is disabled.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/rect_transform.h"

namespace busway {

class CurrencyTweener : public Component {
 public:
  static constexpr int32_t kMaxCoins = 50;

  Ref<RectTransform> targetTransform;
  Ref<GameObject> currencyPrefab;
  int32_t currencyAmount = 10;
  std::vector<Ref<RectTransform>> currencyPool;

  void OnEnable() override;
  void OnDisable() override;
  void AddCurrency();
  void RemapRefs(const RefRemap& remap) override {
    remap(targetTransform);
    remap(currencyPrefab);
    remap.All(currencyPool);
  }

 private:
  Routine FlyAway();
  void Fly(RectTransform* coin);
  void Arrived(RectTransform* coin);
};

}  // namespace busway
