#include "engine/ui/readable_caption.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace busway {

Color ReadableCaption::InkFor(const Color& background) const {
  // Relative luminance of the (gamma-encoded) colour; the crossover sits where
  // white and near-black ink have about the same contrast.
  float luminance = 0.2126f * background.r + 0.7152f * background.g + 0.0722f * background.b;
  return luminance > 0.55f ? darkInk : lightInk;
}

void ReadableCaption::LateUpdate() {
  auto* text = GetComponent<Text>();
  if (!text) return;
  for (Transform* t = transform()->parent(); t; t = t->parent()) {
    if (auto* image = t->gameObject()->GetComponent<Image>()) {
      Color ink = InkFor(image->color());
      ink.a = text->color().a;
      text->set_color(ink);
      return;
    }
  }
}

}  // namespace busway
