#pragma once
// Camera: a perspective view from its object's transform. The app draws through
// every enabled camera in order of depth; tests read the same data.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/color.h"

namespace busway {

class MeshRenderer;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
 public:
  static constexpr int kLayerCount = 32;
  using LayerDistances = std::array<float, kLayerCount>;

  // The first enabled camera on an active object tagged "MainCamera", or null.
  static Camera* main();
  // Every enabled camera on an active object, in order of enabling.
  static const std::vector<Camera*>& allCameras();

  float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
  // Clamped to 1..179 degrees; non-finite values are refused with a log line.
  void set_fieldOfView(float degrees);
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  // Cameras with a higher depth draw later, on top.
  float depth = 0.0f;
  uint32_t cullingMask = 0xFFFFFFFFu;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  // The part of the screen it draws to, 0..1 from the bottom left. A camera
  // with less than the whole screen is an inset (a mirror), drawn over the
  // view; mirrorImage flips its picture left to right, as a mirror shows it.
  struct ViewportRect {
    float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
  };
  ViewportRect rect;
  bool mirrorImage = false;
  bool drawsWholeScreen() const { return rect.x <= 0.0f && rect.y <= 0.0f && rect.width >= 1.0f && rect.height >= 1.0f; }
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

  // Per layer, how far objects are drawn; 0 means as far as farClipPlane.
  const LayerDistances& layerCullDistances() const { return layerCullDistances_; }
  void set_layerCullDistances(const LayerDistances& distances);

  // Width over height of the screen the camera draws to.
  float aspect() const;
  // Viewport point: x and y 0..1 across the screen from bottom left, z the
  // distance in front of the camera.
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  // Whether this camera draws the renderer: visible, on a layer of the culling
  // mask, and nearer than its layer's cull distance and the far plane.
  bool Draws(const MeshRenderer& renderer) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  float fieldOfView_ = 60.0f;
  LayerDistances layerCullDistances_{};
};

}  // namespace busway
