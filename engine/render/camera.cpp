/*
 * Turns a camera's settings and transform into answers about its view: which renderers it draws,
 * and how viewport and world points map onto each other. Both mappings build on the vertical field
 * of view and aspect(), so they must change together. Enabling and disabling move the camera in
 * and out of the render system's list, which main() and allCameras() read.
 */
#include "engine/render/camera.h"

#include <cmath>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"

namespace busway {

Camera* Camera::main() {
  for (Camera* c : RenderSystem::Get().cameras()) {
    if (c->CompareTag("MainCamera")) return c;
  }
  return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() { return RenderSystem::Get().cameras(); }

void Camera::set_fieldOfView(float degrees) {
  if (!std::isfinite(degrees)) {
    Log::Error("Camera field of view must be finite; it stays " + std::to_string(fieldOfView_));
    return;
  }
  fieldOfView_ = Mathf::Clamp(degrees, 1.0f, 179.0f);
}

void Camera::set_layerCullDistances(const LayerDistances& distances) {
  for (int i = 0; i < kLayerCount; ++i) {
    // Negative and non-finite distances are stored as 0, so Draws needs only a test for > 0 to
    // fall back to farClipPlane.
    float d = distances[i];
    layerCullDistances_[i] = std::isfinite(d) && d > 0.0f ? d : 0.0f;
  }
}

float Camera::aspect() const {
  // Of the part of the screen it draws to: an inset has a shape of its own.
  float w = static_cast<float>(Screen::width()) * rect.width, h = static_cast<float>(Screen::height()) * rect.height;
  return w > 0 && h > 0 ? w / h : 1.0f;
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  // Half the view's height at that depth: 60 degrees and z = 10 give 10 * tan(30 degrees) = 5.77,
  // so viewport y = 1 lies 5.77 above the view's axis.
  float halfHeight = viewport.z * std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
  float halfWidth = halfHeight * aspect();
  Vector3 local{(viewport.x * 2.0f - 1.0f) * halfWidth, (viewport.y * 2.0f - 1.0f) * halfHeight, viewport.z};
  return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  Vector3 local = Quaternion::Inverse(transform()->rotation()) * (world - transform()->position());
  float halfHeight = local.z * std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
  if (std::fabs(halfHeight) < 1e-6f) return {0.5f, 0.5f, local.z};  // on the camera's plane
  float halfWidth = halfHeight * aspect();
  return {local.x / halfWidth * 0.5f + 0.5f, local.y / halfHeight * 0.5f + 0.5f, local.z};
}

bool Camera::Draws(const MeshRenderer& renderer) const {
  if (!isActiveAndEnabled() || !renderer.isVisible()) return false;
  int layer = renderer.gameObject()->layer();
  if (layer < 0 || layer >= kLayerCount || !(cullingMask & (1u << layer))) return false;
  // A layer's distance can only shorten the far plane: 1000 with a layer distance of 200 gives
  // 200, with 2000 it stays 1000. The distance is measured to the centre of the bounds.
  float limit = farClipPlane;
  if (layerCullDistances_[layer] > 0.0f) limit = std::min(limit, layerCullDistances_[layer]);
  return Vector3::Distance(transform()->position(), renderer.bounds().center) <= limit;
}

void Camera::OnEnable() {
  RenderSystem& render = RenderSystem::Get();
  // What waited for a camera is seen from now on, this very frame.
  if (render.cameras().empty()) render.SettleAnimations();
  // Added after the check above, which would otherwise never find the list empty.
  RenderSystem::Track(render.cameraList(), this);
}

void Camera::OnDisable() { RenderSystem::Untrack(RenderSystem::Get().cameraList(), this); }

}  // namespace busway
