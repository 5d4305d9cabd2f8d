#include "game/scenes/rating_dialog_builder.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "engine/render/texture.h"
#include "engine/ui/ui.h"
#include "game/menus/handle_rate_us.h"
#include "game/scenes/ui_kit.h"

namespace busway {

namespace {

constexpr int kStarPixels = 128;
constexpr int kSamples = 4;  // per side of a pixel: smooth edges without a rasteriser

// Inside the five-pointed star centred on the texture, point up.
bool InStar(float x, float y) {
  constexpr float kOuter = 0.48f, kInner = 0.19f;
  float dx = x - 0.5f, dy = 0.5f - y;  // texture rows run top to bottom
  float r = std::hypot(dx, dy);
  if (r > kOuter) return false;
  float angle = std::atan2(dx, dy);  // 0 at the top point
  constexpr float kSector = 2 * std::numbers::pi_v<float> / 5;
  float a = std::fmod(std::fabs(angle), kSector);
  if (a > kSector / 2) a = kSector - a;  // 0 at a point, kSector / 2 between two
  // The edge from a point (kOuter, 0) to the inner corner (kInner, kSector / 2), in polar form.
  float px = kOuter, py = 0;
  float qx = kInner * std::cos(kSector / 2), qy = kInner * std::sin(kSector / 2);
  float sx = r * std::cos(a), sy = r * std::sin(a);
  return (qx - px) * (sy - py) - (qy - py) * (sx - px) >= 0;
}

SpriteRef StarSprite(const char* name, Color fill) {
  auto texture = std::make_shared<Texture>(kStarPixels, kStarPixels, name);
  for (int y = 0; y < kStarPixels; ++y) {
    for (int x = 0; x < kStarPixels; ++x) {
      int inside = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          inside += InStar((x + (sx + 0.5f) / kSamples) / kStarPixels, (y + (sy + 0.5f) / kSamples) / kStarPixels);
        }
      }
      Color c = fill;
      c.a = fill.a * static_cast<float>(inside) / (kSamples * kSamples);
      texture->SetPixel(x, y, c);
    }
  }
  return Sprite::Create(std::move(texture));
}

}  // namespace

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
    star->set_anchoredPosition({(i - 3) * 180.0f, 0});
    star->set_sizeDelta({150, 150});
    star->gameObject()->AddComponent<Image>()->set_sprite(rating->whiteStar);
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
        if (ref) ref->SetActive(false);
      });

  RectTransform* thanks = RectTransform::Create("ThanksNote", box->gameObject());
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
