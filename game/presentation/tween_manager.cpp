/*
 * Enabling sets up to three independent effects going: a slide, a scale-in and fades. Each puts
 * its start value in place at once and keeps its tween in a member, so that disabling can stop
 * them all. The scale-in repeats by calling itself from its own completion, with a shake between
 * rounds.
 */
#include "game/presentation/tween_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/presentation/whoosh.h"

namespace busway {

void TweenManager::OnEnable() {
  rect = GetComponent<RectTransform>();
  if (!rect) {
    Log::Warning("TweenManager: " + gameObject()->name() + " is not an interface element; nothing animates");
    return;
  }
  // The slide and shake target the rect and the scale targets the transform, so both are cleared,
  // and before anything new starts.
  Tweens::Kill(rect.get());
  Tweens::Kill(transform());
  if (isPosition) Slide();
  if (isScale) {
    transform()->set_localScale(Vector3::one() * startScale);
    ScaleIn(delayDuration);
  }
  if (isFade) Fades();
}

void TweenManager::OnDisable() { KillOwn(); }

void TweenManager::Slide() {
  // An axis that is switched off keeps its present value at both ends. With only isY on, startY
  // -500, endY 0 and the element at (40, 10), it jumps to (40, -500) and slides to (40, 0).
  Vector2 now = rect->anchoredPosition();
  rect->set_anchoredPosition({isX ? startX : now.x, isY ? startY : now.y});
  Vector2 end{isX ? endX : now.x, isY ? endY : now.y};
  slide_ = Tweens::AnchorPos(rect.get(), end, duration)
               .SetEase(ease)
               .SetUpdate(true)
               .SetLoops(isLoopable ? -1 : 1)
               .SetDelay(positionDelay);
  if (playSound) slide_.OnStart([] { PlayWhooshIfPresent(); });
}

// One scale-in a call: an endless loop would never report the end of a cycle,
// and each cycle ends in a shake.
void TweenManager::ScaleIn(float delay) {
  scale_ = Tweens::Scale(transform(), endScale, duration).SetUpdate(true).SetDelay(delay).OnComplete([this] {
    Shake();
    if (!isScaleLoop) return;
    transform()->set_localScale(Vector3::one() * startScale);  // a restart loop jumps back
    // The delay holds back the first round only.
    ScaleIn(0.0f);
  });
}

void TweenManager::Shake() {
  // This is public, so it may be called before OnEnable has found the rect.
  if (!isShake || !rect) return;
  shake_ = Tweens::ShakeAnchorPos(rect.get(), shakeDuration, strength, 10, 90.0f, true).SetUpdate(true);
}

void TweenManager::Fades() {
  fades_.clear();
  auto fade = [this](Graphic* g, Ease curve, int loops, LoopType type) {
    g->set_alpha(startFadeVal);
    fades_.push_back(Tweens::Fade(g, endFadeVal, duration).SetEase(curve).SetUpdate(true).SetLoops(loops, type));
  };
  if (Image* own = GetComponent<Image>()) fade(own, kDefaultEase, 1, LoopType::Restart);
  if (!isChild) return;
  for (Image* image : gameObject()->GetComponentsInChildren<Image>()) {
    // Only these image fades can loop; the element's own fade and the text fades run once.
    fade(image, ease, isLoop ? -1 : 1, fadeLoopType);
  }
  for (Text* text : gameObject()->GetComponentsInChildren<Text>()) fade(text, ease, 1, LoopType::Restart);
}

void TweenManager::KillOwn() {
  slide_.Kill();
  scale_.Kill();
  shake_.Kill();
  for (Tween& t : fades_) t.Kill();
  fades_.clear();
}

}  // namespace busway
