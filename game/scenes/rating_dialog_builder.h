#pragma once
// The rating dialog of the main menu: five stars (Star1 .. Star5), the submit
// control RateSubmit that shows once a star is chosen, and the thank-you note
// ThanksNote, all under the RatingDialog object that carries handleRateUs.
//
// Builds the dialog inside menuCanvas and returns RatingDialog, inactive. The
// menu opens it by activating the returned object, for instance:
//
//   GameObject* rating = BuildRatingDialog(canvas->gameObject());
//   rateUsButton->onClick.AddListener([ref = Ref<GameObject>(rating)] { if (ref) ref->SetActive(true); });

#include "engine/core/game_object.h"

namespace busway {

GameObject* BuildRatingDialog(GameObject* menuCanvas);

}  // namespace busway
