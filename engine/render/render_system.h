#pragma once
// RenderSystem: the world's lists of what is drawn (cameras, renderers, lights)
// and of what moves by itself (playing animations and particle effects), kept
// as components are enabled and disabled, never rebuilt by walking the scene.
// It advances animations and particles in the systems' step of the frame.

#include <algorithm>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/render_settings.h"

namespace busway {

class Animation;
class Component;
class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;

class RenderSystem : public EngineSystem {
 public:
  static RenderSystem& Get() { return World::Get().System<RenderSystem>(); }
  RenderSystem() : EngineSystem(kTweens) {}

  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
  const std::vector<Light*>& lights() const { return lights_; }
  RenderSettingsState& settings() { return settings_; }

  void Tweens() override;
  // Puts the poses that waited for a camera in place (see Animation).
  void SettleAnimations();
  void SceneUnloading(Scene& scene) override;

  // A component in a loaded scene, active and enabled: templates and scenes
  // still being built never play.
  static bool Live(const Component& c);

  // Kept by the components themselves.
  template <class T>
  static void Track(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  }
  template <class T>
  static void Untrack(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
  }
  std::vector<Camera*>& cameraList() { return cameras_; }
  std::vector<MeshRenderer*>& rendererList() { return renderers_; }
  std::vector<Light*>& lightList() { return lights_; }
  std::vector<Animation*>& animationList() { return animations_; }
  std::vector<ParticleSystem*>& particleList() { return particles_; }

 private:
  std::vector<Camera*> cameras_;
  std::vector<MeshRenderer*> renderers_;
  std::vector<Light*> lights_;
  std::vector<Animation*> animations_;
  std::vector<ParticleSystem*> particles_;
  RenderSettingsState settings_;
};

}  // namespace busway
