/*
 * Attaches motion components to existing interface objects and fills in their fields, making the
 * extra child images that the shine and the coin burst need. Each helper returns the component it
 * added, for further tuning, or null when an object it cannot do without is missing.
 */
#include "game/presentation/presentation_kit.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"

namespace busway {

TweenManager* AddPanelSlideIn(GameObject* panel, float fromY, float seconds) {
  if (!panel) return nullptr;
  auto* rect = panel->GetComponent<RectTransform>();
  auto* slide = panel->AddComponent<TweenManager>();
  slide->isY = true;
  slide->startY = fromY;
  // The slide ends where the panel was laid out, so the layout must be final before this call; a
  // panel without a RectTransform ends at 0.
  slide->endY = rect ? rect->anchoredPosition().y : 0.0f;
  slide->duration = seconds;
  slide->ease = Ease::OutQuad;
  slide->playSound = true;
  return slide;
}

btnShine* AddButtonShine(GameObject* button) {
  auto* rect = button ? button->GetComponent<RectTransform>() : nullptr;
  if (!rect) return nullptr;
  float width = rect->sizeDelta().x;
  RectTransform* strip = RectTransform::Create("Shine", button);
  // For a button 200 wide the strip is 24 wide, and its travel below runs from -90 to 90.
  strip->set_sizeDelta({width * 0.12f, rect->sizeDelta().y * 0.9f});
  auto* image = strip->gameObject()->AddComponent<Image>();
  image->set_color(Color{1.0f, 1.0f, 1.0f, 0.35f});
  // The strip lies over the button, so it must not catch the presses meant for it.
  image->set_raycastTarget(false);
  auto* shine = strip->gameObject()->AddComponent<btnShine>();
  shine->isX = true;
  shine->startX = -width * 0.45f;
  shine->endX = width * 0.45f;
  shine->duration = 2.0f;
  return shine;
}

ScaleTween* AddButtonPulse(GameObject* button, float swell, float seconds) {
  if (!button) return nullptr;
  auto* pulse = button->AddComponent<ScaleTween>();
  pulse->isX = pulse->isY = true;
  // Starts at 1, so the button's normal size is the low end of the pulse.
  pulse->startX = pulse->startY = 1.0f;
  pulse->endX = pulse->endY = swell;
  pulse->duration = seconds;
  return pulse;
}

CurrencyTweener* AddCoinBurst(GameObject* from, RectTransform* target, int amount) {
  if (!from || !target) return nullptr;
  RectTransform* coin = RectTransform::Create("Coin", from);
  coin->set_sizeDelta({56, 56});
  auto* image = coin->gameObject()->AddComponent<Image>();
  image->set_color(Color{1.0f, 0.82f, 0.15f, 1.0f});
  image->set_raycastTarget(false);
  coin->gameObject()->SetActive(false);  // the template each burst copies
  auto* burst = from->AddComponent<CurrencyTweener>();
  burst->targetTransform = target;
  burst->currencyPrefab = coin->gameObject();
  burst->currencyAmount = amount;
  return burst;
}

}  // namespace busway
