#pragma once
// GarageShop: beside BusSelection, what the garage shows of the vehicle on
// show and what it sells.
//
// Every vehicle: its name (`VehicleName`) and four bars worked out from its
// drive data (speed, acceleration, turning, size). A locked vehicle is drawn
// dimmed under a lock sign (`LockSign`); when it has a price, `PriceText`
// shows it and `BuyVehicle` buys it with coins, stored "boughtbike<i>" = 1 (a
// third way to open it beside the Classic progress and the rewarded video),
// greyed while the balance is short. An open vehicle can be painted:
// `PaintPrev` and `PaintNext` show its paints on the model, `BuyPaint` buys
// the one on show (or puts on one bought before); the vehicle wears it in the
// garage and in the level ("Paint.<i>", bought ones in "PaintsOwned.<i>").
//
// It follows what the garage shows (the vehicle, locked or not) and the
// balance every frame, so it needs no call from the browsing, and a reward
// paid meanwhile shows at once. While a
// panel is over the garage (GameConstants::GarageOn false: the modes, levels
// or settings) its controls step aside.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui.h"
#include "game/content/garage_data.h"
#include "game/content/vehicle_figures.h"

namespace busway {

class BusSelection;

class GarageShop : public Component {
 public:
  struct Vehicle {
    std::string name;
    Color color;  // its own paint, paint 0
    int price = 0;  // coins; 0: not for sale
    VehicleBars bars;
  };

  // ---- configuration ---------------------------------------------------------
  Ref<BusSelection> garage;
  Ref<GameObject> card;  // everything below; hidden while a panel is over the garage (GarageOn false)
  std::vector<Vehicle> vehicles;  // by index, as the garage's models
  std::vector<PaintData> paints;  // paint 1 first
  Ref<Text> vehicleName;
  std::vector<Ref<RectTransform>> barFills;  // one per bar, grown from the left
  float barLength = 300.0f;
  Ref<GameObject> lockSign;
  Ref<GameObject> priceTag;  // PriceText and BuyVehicle
  Ref<Text> priceText;
  Ref<Button> buyVehicle;
  Ref<GameObject> paintControls;  // PaintPrev, PaintName, PaintNext, BuyPaint
  Ref<Text> paintName;
  Ref<Button> buyPaint;

  void BuyVehicle();
  void PaintNext();
  void PaintPrev();
  void BuyPaint();

  // The paint on show on the model (0 its own colour).
  int previewPaint() const { return preview_; }
  // What BuyPaint says for the paint on show: "BUY 150", "USE" or "IN USE".
  std::string BuyPaintCaption() const;

  void Update() override;
  void RemapRefs(const RefRemap& remap) override;

 private:
  int Shown() const;
  bool Owns(int vehicle, int paint) const;
  void Refresh();
  void ShowModel(int vehicle, bool locked);
  void Undim();
  void StepPaint(int delta);

  int shown_ = -1, balance_ = 0, preview_ = 0;
  bool shownLocked_ = false;
  struct Dimmed {
    Ref<MeshRenderer> renderer;
    std::shared_ptr<Material> own;
  };
  std::vector<Dimmed> dimmed_;
};

}  // namespace busway
