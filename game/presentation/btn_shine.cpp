/*
 * Puts the element at its start point on each enable and tweens it to its end point.
 */
#include "game/presentation/btn_shine.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/ui_tweens.h"

namespace busway {

void btnShine::OnEnable() {
  auto* rect = GetComponent<RectTransform>();
  if (!rect) {
    Log::Warning("btnShine: " + gameObject()->name() + " is not an interface element; no shine");
    return;
  }
  // An axis that is switched off keeps its present value at both ends: from (40, 7) with only isX
  // set and 0 to 300, the strip runs from (0, 7) to (300, 7).
  Vector2 now = rect->anchoredPosition();
  rect->set_anchoredPosition({isX ? startX : now.x, isY ? startY : now.y});
  tween_ = Tweens::AnchorPos(rect, {isX ? endX : now.x, isY ? endY : now.y}, duration)
               .SetLoops(isLoop ? -1 : 1)
               .SetUpdate(true);
}

}  // namespace busway
