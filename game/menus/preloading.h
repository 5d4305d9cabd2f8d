#pragma once
// preloading: the first-run component of scene 0. On the very first launch it
// shows the privacy notice instead of the loading panel and remembers at once
// that the notice was shown ("Privacy" = 1), so a launch that ends before the
// player answers still skips it next time. On every later launch, and when the
// notice is acknowledged (yenoPressed), it starts the services object and
// shows the loading panel; the services object then moves on to the menu.
// Scene 0 builds the services object only once no first-run dialog is open,
// so while one is, the start step finds none and shows the loading panel alone.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace busway {

class preloading : public Component {
 public:
  // ---- configuration ---------------------------------------------------------
  Ref<GameObject> loadingPanel;
  Ref<GameObject> privacy;
  // From the configuration file's "PrivacyPolicyLink" (read when created).
  std::string PrivacyPolicyLink;

  void Awake() override;
  void OnEnable() override;
  void RemapRefs(const RefRemap& remap) override;

  // Bound to the notice's accept control.
  void yenoPressed();
  void PrivacyPolicy();
};

}  // namespace busway
