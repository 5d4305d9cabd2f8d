/*
 * Runs the rating dialog from star touch to submission. StarClicked keeps the choice in
 * starNumber, HighlightStars paints it and reveals the submit control, and RateNow acts on it.
 */
#include "game/menus/handle_rate_us.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/ui/image.h"
#include "game/services/cross_promo_data.h"
#include "game/state/game_constants.h"
#include "game/state/pref_keys.h"

namespace busway {

namespace {
constexpr int kStarCount = 5;

void Paint(const Ref<GameObject>& star, const SpriteRef& sprite) {
  if (!star) return;
  if (Image* image = star->GetComponent<Image>()) image->set_sprite(sprite);
}
}  // namespace

void handleRateUs::RemapRefs(const RefRemap& remap) {
  remap.All(Stars);
  remap(RateUsButton);
  remap(ThanksNote);
}

void handleRateUs::StarClicked(int i) {
  // Out-of-range numbers are logged and then clamped: 0 counts as 1, 9 as 5.
  if (i < 1 || i > kStarCount) {
    Log::Warning("handleRateUs: star " + std::to_string(i) + " does not exist; counted as " +
                 std::to_string(std::clamp(i, 1, kStarCount)));
  }
  starNumber = std::clamp(i, 1, kStarCount);
  HighlightStars();
}

void handleRateUs::HighlightStars() {
  const int listed = static_cast<int>(Stars.size());
  // All stars go white first, so changing from 5 to 2 clears stars 3 to 5. Both loops stop at the
  // list's length, so a shorter list is not overrun.
  for (int k = 0; k < std::min(kStarCount, listed); ++k) Paint(Stars[k], whiteStar);
  for (int k = 0; k < std::min(starNumber, listed); ++k) Paint(Stars[k], YellowStar);
  if (RateUsButton) RateUsButton->SetActive(true);
}

std::string handleRateUs::StorePage() const { return StoreAddress + "?id=" + UrlEncode(GameConstants::Package_Name); }

void handleRateUs::RateNow() {
  if (starNumber > 3) Application::OpenURL(StorePage());
  if (ThanksNote) ThanksNote->SetActive(true);
  PlayerPrefs::SetInt(PrefKeys::RateDialogShown, 1);
}

void handleRateUs::DismisThanksNote() {
  gameObject()->SetActive(false);
  PlayerPrefs::SetInt(PrefKeys::RateDialogShown, 1);
}

}  // namespace busway
