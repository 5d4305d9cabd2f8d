#pragma once
// MeshRenderer: draws one primitive shape with a material. Every shape fits
// the unit cube centred on its object before scaling: Box 1x1x1, Cylinder and
// Cone of diameter 1 and height 1 along y (the cone's tip up), Plane 1x1 in x-z,
// Sphere of diameter 1. Scale the transform for other sizes.
//
// Materials, shared or own:
//   sharedMaterial()      the material drawn with, possibly shared with other
//                         renderers; changing it changes all of them.
//   material()            this renderer's own copy, made from the shared one on
//                         first use; changing it changes this renderer only.
// Copies of a renderer (Instantiate) share the original's material until they
// ask for their own.

#include <memory>

#include "engine/core/bounds.h"
#include "engine/core/component.h"
#include "engine/render/material.h"

namespace busway {

enum class PrimitiveType { Box, Cylinder, Cone, Plane, Sphere };

class MeshRenderer : public Component {
 public:
  MeshRenderer();
  explicit MeshRenderer(PrimitiveType shape);
  // Drawn with a shared material from the start: a level's thousands of
  // renderers then never make the default material only to drop it.
  MeshRenderer(PrimitiveType shape, std::shared_ptr<Material> sharedMaterial);
  MeshRenderer(const MeshRenderer& other);

  PrimitiveType shape() const { return shape_; }
  void set_shape(PrimitiveType shape) { shape_ = shape; }

  // Never empty: setting nullptr logs a warning and keeps the current one.
  const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
  void set_sharedMaterial(std::shared_ptr<Material> material);
  Material& material();
  // Gives the renderer its own copy of `material`.
  void set_material(const Material& material);
  bool hasOwnMaterial() const { return ownsMaterial_; }

  // World-space box around the shape, from the transform's position, rotation
  // and lossy scale.
  Bounds bounds() const;
  // The shape's box before the transform (centre and size in object space).
  Bounds localBounds() const;
  // Enabled and on an active object: the app draws it.
  bool isVisible() const { return isActiveAndEnabled(); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  PrimitiveType shape_ = PrimitiveType::Box;
  std::shared_ptr<Material> material_;
  bool ownsMaterial_ = true;
  bool tracked_ = false;  // in the render system's list of renderers
};

}  // namespace busway
