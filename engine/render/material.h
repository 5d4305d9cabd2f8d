#pragma once
// Material: how a renderer, the sky or a particle effect is coloured. A plain
// value; renderers hold it through a shared pointer so several renderers can
// draw with one material (MeshRenderer explains sharing and own copies).

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/color.h"

namespace busway {

class Material {
 public:
  Material() = default;
  explicit Material(std::string name, Color color = Color::white()) : name_(std::move(name)), color_(color) {}

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }

  const Color& color() const { return color_; }
  void set_color(const Color& color) { color_ = color; }

  // Name of the texture drawn with the colour as a tint; empty for none.
  const std::string& mainTexture() const { return mainTexture_; }
  void set_mainTexture(std::string name) { mainTexture_ = std::move(name); }

  // Named float properties ("_Exposure", "_Rotation", ...). Reading a property
  // that was never set gives 0, as a freshly made material would hold.
  void SetFloat(std::string_view property, float value);
  float GetFloat(std::string_view property) const;
  bool HasProperty(std::string_view property) const;
  const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }

  bool operator==(const Material&) const = default;

 private:
  std::string name_ = "Default-Material";
  Color color_ = Color::white();
  std::string mainTexture_;
  // Few properties per material: a flat list beats a map here.
  std::vector<std::pair<std::string, float>> floats_;
};

}  // namespace busway
