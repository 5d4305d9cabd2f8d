#pragma once
// What the garage sells, as read from data/garage.json: a price for each
// vehicle that can be bought (by the vehicle's name in data/vehicles.json,
// so the drive figures there stay apart from the prices), and the paints
// every vehicle can be given. Paint 0 is a vehicle's own colour and costs
// nothing; the file's paints are 1, 2, ... in order.
//
//   {"prices": [{"vehicle": "School Bus", "price": 300}, ...],
//    "paints": [{"name": "Signal Red", "color": [0.78, 0.08, 0.07], "price": 150}, ...]}

#include <string>
#include <vector>

#include "engine/render/color.h"
#include "game/content/vehicle_data.h"

namespace busway {

struct PaintData {
  std::string name;
  Color color = Color::white();
  int price = 0;  // coins
};

struct GarageData {
  std::vector<int> prices;        // by vehicle index; 0: not for sale
  std::vector<PaintData> paints;  // paint 1 first
  // The price of vehicle `index`; 0 when it is not for sale.
  int PriceOf(int index) const {
    return index >= 0 && index < static_cast<int>(prices.size()) ? prices[static_cast<size_t>(index)] : 0;
  }
};

// The shipped data folder's garage.json for `vehicles`, read once per folder.
// A file that cannot be used is logged and reads as nothing for sale and no
// paints, so the garage still opens.
const GarageData& ShippedGarage(const std::vector<VehicleData>& vehicles);

}  // namespace busway
