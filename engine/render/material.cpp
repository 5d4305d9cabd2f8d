/*
 * Looks named floats up by a linear search; SetFloat overwrites a name already there, so each name
 * is held once, in the order first set.
 */
#include "engine/render/material.h"

namespace busway {

void Material::SetFloat(std::string_view property, float value) {
  for (auto& [name, v] : floats_) {
    if (name == property) {
      v = value;
      return;
    }
  }
  floats_.emplace_back(std::string(property), value);
}

float Material::GetFloat(std::string_view property) const {
  for (auto& [name, v] : floats_) {
    if (name == property) return v;
  }
  // HasProperty tells this apart from a stored 0.
  return 0.0f;
}

bool Material::HasProperty(std::string_view property) const {
  for (auto& [name, v] : floats_) {
    if (name == property) return true;
  }
  return false;
}

}  // namespace busway
