/*
 * Builds a hidden strip with its message on a separate canvas, then shows it for as long as the
 * preferences report a failed save. Create lays everything out once and hands the strip to the
 * component, and Update switches the strip only when its state differs from the failure.
 */
#include "engine/ui/save_notice.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace busway {

SaveNotice* SaveNotice::Create(Vector2 anchor, Vector2 offset) {
  Canvas* canvas = Canvas::Create(kObjectName, kSortOrder);
  auto* notice = canvas->gameObject()->AddComponent<SaveNotice>();

  RectTransform* strip = RectTransform::Create("SaveNoticeStrip", canvas->gameObject());
  strip->set_anchorMin(anchor);
  strip->set_anchorMax(anchor);
  strip->set_pivot(anchor);
  strip->set_anchoredPosition(offset);
  strip->set_sizeDelta({760.0f, 64.0f});
  auto* shade = strip->gameObject()->AddComponent<Image>();
  shade->set_color({0.45f, 0.10f, 0.08f, 0.92f});
  shade->set_raycastTarget(false);

  RectTransform* line = RectTransform::Create("SaveNoticeText", strip->gameObject());
  line->Stretch();
  auto* text = line->gameObject()->AddComponent<Text>();
  text->set_text(kMessage);
  text->set_fontSize(36);
  text->set_raycastTarget(false);

  // Only the strip is switched off. The component sits on the canvas object above it, which stays
  // active.
  strip->gameObject()->SetActive(false);
  notice->strip_ = strip->gameObject();
  return notice;
}

bool SaveNotice::showing() const { return strip_ && strip_->activeSelf(); }

void SaveNotice::Update() {
  bool failing = !World::Get().prefs().saveFailure().empty();
  if (strip_ && strip_->activeSelf() != failing) strip_->SetActive(failing);
}

}  // namespace busway
