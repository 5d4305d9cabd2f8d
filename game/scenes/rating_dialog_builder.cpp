/*
 * Lays out the rating dialog once and wires its buttons to the handleRateUs component on the root
 * object. That component is the shared state: it gets the two star sprites first, then the star
 * objects, the submit button and the thank-you note as each is made. The submit button and the
 * note are hidden on their own, so activating the root shows just the stars and the "Not now"
 * choice.
 */
#include "game/scenes/rating_dialog_builder.h"

#include "engine/ui/ui.h"
#include "game/menus/handle_rate_us.h"
#include "game/scenes/star_sprite.h"
#include "game/scenes/ui_kit.h"

namespace busway {

GameObject* BuildRatingDialog(GameObject* menuCanvas) {
  // A full-screen shade that takes every touch, so the menu behind cannot be
  // pressed while the dialog is up.
  RectTransform* shade = RectTransform::Create("RatingDialog", menuCanvas);
  shade->Stretch();
  shade->gameObject()->AddComponent<Image>()->set_color({0, 0, 0, 0.7f});
  GameObject* dialog = shade->gameObject();
  auto* rating = dialog->AddComponent<handleRateUs>();
  rating->whiteStar = StarSprite("WhiteStar", {0.96f, 0.96f, 0.96f, 1});
  rating->YellowStar = StarSprite("YellowStar", {1.0f, 0.80f, 0.10f, 1});

  RectTransform* box = RectTransform::Create("RatingBox", dialog);
  box->set_sizeDelta({1200, 700});
  box->gameObject()->AddComponent<Image>()->set_color({0.12f, 0.15f, 0.22f, 1});
  UiKit::AddText(box->gameObject(), "RatingTitle", "Enjoying Busway?", {0, 240}, {1100, 110}, 72)->set_bold(true);
  UiKit::AddText(box->gameObject(), "RatingText", "Tap the stars to rate the game.", {0, 140}, {1100, 80}, 44);

  for (int i = 1; i <= 5; ++i) {
    RectTransform* star = RectTransform::Create("Star" + std::to_string(i), box->gameObject());
    // Star 3 sits in the middle: i = 1 gives x = -360, i = 3 gives 0, i = 5 gives 360. At 150
    // wide, neighbours are 30 units apart.
    star->set_anchoredPosition({(i - 3) * 180.0f, 0});
    star->set_sizeDelta({150, 150});
    star->gameObject()->AddComponent<Image>()->set_sprite(rating->whiteStar);
    // The handler receives i counted from 1, while Stars is indexed from 0, so Star1 reports 1 but
    // is Stars[0].
    star->gameObject()->AddComponent<Button>()->onClick.AddListener(rating, &handleRateUs::StarClicked, i);
    rating->Stars.push_back(star->gameObject());
  }

  Button* submit =
      UiKit::AddButton(box->gameObject(), "RateSubmit", "Rate", {230, -220}, {0.20f, 0.65f, 0.30f, 1}, {400, 120});
  submit->onClick.AddListener(rating, &handleRateUs::RateNow);
  submit->gameObject()->SetActive(false);
  rating->RateUsButton = submit->gameObject();
  // Closing without an answer is no answer: nothing is stored.
  UiKit::AddButton(box->gameObject(), "RateLater", "Not now", {-230, -220}, {0.40f, 0.44f, 0.52f, 1}, {400, 120})
      ->onClick.AddListener([ref = Ref<GameObject>(dialog)] {
        // The listener holds a Ref and tests it before use, and merely hides the dialog, so it can
        // be opened again.
        if (ref) ref->SetActive(false);
      });

  RectTransform* thanks = RectTransform::Create("ThanksNote", box->gameObject());
  // Fills the box in the box's own opaque colour, to cover the question once shown.
  thanks->Stretch();
  thanks->gameObject()->AddComponent<Image>()->set_color({0.12f, 0.15f, 0.22f, 1});
  UiKit::AddText(thanks->gameObject(), "ThanksText", "Thank you for rating Busway!", {0, 80}, {1100, 110}, 64)
      ->set_bold(true);
  UiKit::AddButton(thanks->gameObject(), "ThanksOk", "OK", {0, -180}, {0.20f, 0.65f, 0.30f, 1})
      ->onClick.AddListener(rating, &handleRateUs::DismisThanksNote);
  thanks->gameObject()->SetActive(false);
  rating->ThanksNote = thanks->gameObject();

  dialog->SetActive(false);
  return dialog;
}

}  // namespace busway
