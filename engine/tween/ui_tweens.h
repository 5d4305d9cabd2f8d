#pragma once
// Ready-made tweens of interface widgets: fades of canvas groups and graphics
// (images, texts), graphic tints, anchored-position slides and shakes. Each
// takes its widget as target: Tweens::Kill(widget) stops them, and they end
// quietly once the widget is destroyed.

#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace busway::Tweens {

Tween Fade(CanvasGroup* group, float endAlpha, float duration);
// The colour's alpha only; the colour itself is left to change freely.
Tween Fade(Graphic* graphic, float endAlpha, float duration);
Tween Tint(Graphic* graphic, const Color& end, float duration);

Tween AnchorPos(RectTransform* rect, const Vector2& end, float duration);
Tween AnchorPosX(RectTransform* rect, float end, float duration);
Tween AnchorPosY(RectTransform* rect, float end, float duration);
// Jolts in the rectangle's plane, up to `strength` canvas units.
Tween ShakeAnchorPos(RectTransform* rect, float duration, float strength, int vibrato = 10,
                     float randomness = 90.0f, bool fadeOut = true);

}  // namespace busway::Tweens
