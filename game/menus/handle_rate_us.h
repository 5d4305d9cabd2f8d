#pragma once
// handleRateUs: the rating dialog. Five stars; the stars up to the one touched
// turn yellow and the submit control shows. Submitting four or five stars
// opens the game's store page; any submission shows the thank-you note, and
// submitting or dismissing is remembered ("rateDialoug_show" = 1).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/sprite.h"

namespace busway {

class handleRateUs : public Component {
 public:
  int32_t starNumber = 0;
  // ---- configuration ---------------------------------------------------------
  SpriteRef whiteStar;
  SpriteRef YellowStar;
  std::vector<Ref<GameObject>> Stars;  // left to right, each with an Image
  Ref<GameObject> RateUsButton;
  Ref<GameObject> ThanksNote;
  std::string StoreAddress = "https://play.busway.example/store/apps/details";

  void RemapRefs(const RefRemap& remap) override;

  // Each star control calls this with its own number, 1 to 5.
  void StarClicked(int i);
  void HighlightStars();
  void RateNow();
  void DismisThanksNote();

  // The store page the submission opens: StoreAddress?id=<application id>.
  std::string StorePage() const;
};

}  // namespace busway
