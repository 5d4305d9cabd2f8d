/*
 * Draws the garage card for the vehicle on show and handles its purchases. Update polls the
 * browser's vehicle, its lock state and the coin balance, and calls Refresh when one of them
 * differs from what was last drawn. Refresh fills the card and has ShowModel paint the model,
 * dimming it while locked. preview_ is the paint being looked at, and it is stored only when
 * BuyPaint succeeds. Purchases spend the coins first and write the ownership afterwards.
 */
#include "game/menus/garage_shop.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/preferences.h"
#include "game/content/vehicle_paint.h"
#include "game/menus/bus_selection.h"
#include "game/menus/show_coins.h"
#include "game/state/coin_balance.h"
#include "game/state/game_constants.h"
#include "game/state/pref_keys.h"

namespace busway {
namespace {

constexpr float kDimmed = 0.3f;  // of a locked vehicle's colours

std::string Coins(int n) { return std::to_string(n) + " COINS"; }

void RefreshCoinDisplay() {
  if (showCoins* display = FindObjectOfType<showCoins>()) display->updateCoins();
}

}  // namespace

// Gives -1 without a garage or vehicles, which callers must test before indexing. Otherwise the
// index is clamped into the list: with 8 vehicles, 9 becomes 7.
int GarageShop::Shown() const {
  if (!garage || vehicles.empty()) return -1;
  return std::clamp(garage->bikeIndex, 0, static_cast<int>(vehicles.size()) - 1);
}

// Bought paints are bits of one stored integer, paint p in bit p - 1, so paint 3 is mask 4. Paint
// 0, the vehicle's own colour, is owned from the start. The limit of 32 is tested before the
// shift, because shifting a 32-bit value by 32 or more is undefined.
bool GarageShop::Owns(int vehicle, int paint) const {
  if (paint <= 0) return true;
  auto owned = static_cast<uint32_t>(PlayerPrefs::GetInt(PrefKeys::PaintsOwned(vehicle), 0));
  return paint <= 32 && ((owned >> (paint - 1)) & 1u) != 0;
}

std::string GarageShop::BuyPaintCaption() const {
  int vehicle = Shown();
  if (vehicle < 0) return "";
  if (preview_ == StoredPaint(vehicle, static_cast<int>(paints.size()))) return "IN USE";
  if (Owns(vehicle, preview_)) return "USE";
  // Only a paint not yet owned gets here, so preview_ is at least 1 and the index cannot go below
  // 0.
  return "BUY " + std::to_string(paints[static_cast<size_t>(preview_ - 1)].price);
}

void GarageShop::Update() {
  if (card && card->activeSelf() != GameConstants::GarageOn) card->SetActive(GameConstants::GarageOn);
  int vehicle = Shown();
  if (vehicle < 0) return;
  // A new vehicle starts from its stored paint, so an unbought preview is not carried over to it.
  // A change of lock or balance alone redraws and keeps the preview.
  if (vehicle != shown_) {
    shown_ = vehicle;
    preview_ = StoredPaint(vehicle, static_cast<int>(paints.size()));
    Refresh();
  } else if (garage->shownLocked() != shownLocked_ || CoinBalance::Get() != balance_) {
    Refresh();
  }
}

void GarageShop::Refresh() {
  int i = Shown();
  if (i < 0) return;
  const Vehicle& v = vehicles[static_cast<size_t>(i)];
  bool locked = garage->shownLocked();
  // These two are what Update compares with; left unset here, a change would trigger a redraw
  // every frame.
  shownLocked_ = locked;
  balance_ = CoinBalance::Get();
  if (vehicleName) vehicleName->set_text(v.name);
  for (size_t b = 0; b < barFills.size() && b < VehicleBars::kCount; ++b) {
    // Only the width follows the figure: with barLength 300, a value of 0.5 gives 150.
    if (RectTransform* fill = barFills[b].get()) fill->set_sizeDelta({barLength * v.bars.value[b], fill->sizeDelta().y});
  }
  if (lockSign) lockSign->SetActive(locked);
  if (priceTag) priceTag->SetActive(locked && v.price > 0);
  if (priceText) priceText->set_text(Coins(v.price));
  if (buyVehicle) buyVehicle->set_interactable(balance_ >= v.price);
  if (paintControls) paintControls->SetActive(!locked && !paints.empty());
  if (!locked && !paints.empty()) {
    if (paintName) paintName->set_text(preview_ == 0 ? "OWN COLOUR" : paints[static_cast<size_t>(preview_ - 1)].name);
    if (buyPaint) {
      std::string caption = BuyPaintCaption();
      if (Text* label = buyPaint->GetComponentInChildren<Text>()) label->set_text(caption);
      // Owns comes first and is true for paint 0, which keeps preview_ - 1 from being used as an
      // index of -1.
      bool affordable = Owns(i, preview_) || balance_ >= paints[static_cast<size_t>(preview_ - 1)].price;
      buyPaint->set_interactable(caption != "IN USE" && affordable);
    }
  }
  ShowModel(i, locked);
}

// The model in the paint on show, and dimmed while the vehicle is locked.
void GarageShop::ShowModel(int vehicle, bool locked) {
  // Must come before the repaint and the early returns. The model dimmed last gets its own
  // materials back even if there is no new one to draw, and a second dimming starts from full
  // colours; otherwise 0.3 would be applied twice, giving 0.09.
  Undim();
  if (!garage || vehicle >= static_cast<int>(garage->Bikes.size())) return;
  GameObject* model = garage->Bikes[static_cast<size_t>(vehicle)].get();
  if (!model) return;
  const Vehicle& v = vehicles[static_cast<size_t>(vehicle)];
  RepaintVehicle(*model, preview_ == 0 ? v.color : paints[static_cast<size_t>(preview_ - 1)].color);
  if (!locked) return;
  for (MeshRenderer* renderer : model->GetComponentsInChildren<MeshRenderer>(true)) {
    std::shared_ptr<Material> own = renderer->sharedMaterial();
    if (!own) continue;
    // Dims a copy, because the material may be shared with other renderers. Alpha is kept, and the
    // original is held in dimmed_ until Undim puts it back.
    auto dim = std::make_shared<Material>(*own);
    Color c = own->color();
    dim->set_color(Color(c.r * kDimmed, c.g * kDimmed, c.b * kDimmed, c.a));
    renderer->set_sharedMaterial(dim);
    dimmed_.push_back({renderer, std::move(own)});
  }
}

void GarageShop::Undim() {
  for (Dimmed& d : dimmed_) {
    // The renderer may have been destroyed since it was dimmed.
    if (d.renderer) d.renderer->set_sharedMaterial(d.own);
  }
  dimmed_.clear();
}

void GarageShop::BuyVehicle() {
  int i = Shown();
  // Asks the unlock rule itself and not the drawn state, so coins are not spent on a vehicle that
  // has opened meanwhile.
  if (i < 0 || BusSelection::IsUnlocked(i)) return;
  const Vehicle& v = vehicles[static_cast<size_t>(i)];
  // Price 0 marks a vehicle that is not for sale, so it must not go through as a free purchase.
  if (v.price <= 0) {
    Log::Info("Garage: " + v.name + " is not for sale");
    return;
  }
  if (!CoinBalance::Spend(v.price)) {
    Log::Info("Garage: " + v.name + " costs " + std::to_string(v.price) + " coins; the balance is " +
              std::to_string(CoinBalance::Get()));
    return;
  }
  PlayerPrefs::SetInt(PrefKeys::BoughtBike(i), 1);
  Log::Info("Garage: bought " + v.name + " for " + std::to_string(v.price) + " coins");
  if (garage) garage->ShowCurrent();  // open now, so it is the one the next level drives
  RefreshCoinDisplay();
  Refresh();
}

void GarageShop::StepPaint(int delta) {
  if (Shown() < 0 || paints.empty()) return;
  int count = static_cast<int>(paints.size()) + 1;
  // Steps through paint 0 and the listed ones as a ring. The extra + count is needed because %
  // keeps the sign in C++: with 5 paints count is 6, and stepping back from 0 gives -1, then 5,
  // while stepping on from 5 gives 0.
  preview_ = ((preview_ + delta) % count + count) % count;
  Refresh();
}

void GarageShop::PaintNext() { StepPaint(+1); }
void GarageShop::PaintPrev() { StepPaint(-1); }

// Buys the previewed paint if it is not owned yet, then puts it on. The paint already worn is left
// alone, and too few coins end the call before anything is stored.
void GarageShop::BuyPaint() {
  int i = Shown();
  if (i < 0 || !BusSelection::IsUnlocked(i) || preview_ > static_cast<int>(paints.size())) return;
  if (preview_ == StoredPaint(i, static_cast<int>(paints.size()))) return;
  if (!Owns(i, preview_)) {
    const PaintData& paint = paints[static_cast<size_t>(preview_ - 1)];
    if (!CoinBalance::Spend(paint.price)) {
      Log::Info("Garage: " + paint.name + " costs " + std::to_string(paint.price) + " coins; the balance is " +
                std::to_string(CoinBalance::Get()));
      return;
    }
    auto owned = static_cast<uint32_t>(PlayerPrefs::GetInt(PrefKeys::PaintsOwned(i), 0));
    // Adds one bit and keeps the rest: owning paint 1 (value 1) and buying paint 3 (mask 4) stores
    // 5.
    PlayerPrefs::SetInt(PrefKeys::PaintsOwned(i), static_cast<int>(owned | (1u << (preview_ - 1))));
    Log::Info("Garage: bought " + paint.name + " for " + vehicles[static_cast<size_t>(i)].name + " for " +
              std::to_string(paint.price) + " coins");
    RefreshCoinDisplay();
  }
  // Reached by new and earlier purchases alike, and by paint 0, which puts the vehicle back in its
  // own colour at no cost.
  PlayerPrefs::SetInt(PrefKeys::Paint(i), preview_);
  Refresh();
}

void GarageShop::RemapRefs(const RefRemap& remap) {
  remap(garage);
  remap(card);
  remap(vehicleName);
  remap.All(barFills);
  remap(lockSign);
  remap(priceTag);
  remap(priceText);
  remap(buyVehicle);
  remap(paintControls);
  remap(paintName);
  remap(buyPaint);
}

}  // namespace busway
