#pragma once
// One-line ways for a scene builder to give its interface the game's motion:
// a panel that slides in, a button's shine and pulse, a coin burst.

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "game/presentation/btn_shine.h"
#include "game/presentation/currency_tweener.h"
#include "game/presentation/scale_tween.h"
#include "game/presentation/tween_manager.h"

namespace busway {

// The panel rises from below the screen to where it was laid out, in
// `seconds` of real time, with the whoosh where the scene has one.
TweenManager* AddPanelSlideIn(GameObject* panel, float fromY = -1200.0f, float seconds = 1.0f);

// A pale strip that sweeps across the button again and again (clipped to
// nothing: it simply runs over the button's face).
btnShine* AddButtonShine(GameObject* button);

// The button swells a little and settles, over and over.
ScaleTween* AddButtonPulse(GameObject* button, float swell = 1.08f, float seconds = 1.2f);

// A burst of `amount` coins flying from `from` to `target` when AddCurrency
// is called on the returned component (a payment's callback).
CurrencyTweener* AddCoinBurst(GameObject* from, RectTransform* target, int amount = 10);

}  // namespace busway
