/*
 * Keeps one garage per data folder in a std::map, whose references stay valid as folders are
 * added.
 */
#include "game/content/garage_data.h"

#include <map>

#include "engine/core/application.h"
#include "game/content/content_loader.h"

namespace busway {

const GarageData& ShippedGarage(const std::vector<VehicleData>& vehicles) {
  static std::map<std::string, GarageData> read;
  std::string dir = Application::setting("assets", "data");
  auto it = read.find(dir);
  // A failed load is kept too, and `vehicles` counts only on a folder's first call.
  if (it == read.end()) it = read.emplace(dir, LoadGarage(dir + "/garage.json", vehicles).value).first;
  return it->second;
}

}  // namespace busway
