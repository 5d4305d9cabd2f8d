#pragma once
// DesktopSettings: the settings panel's desktop rows: music and effects
// volumes (down and up in tens), full screen, the window's size and vsync.
// Each press stores its setting at once and applies it; the rows show what is
// stored whenever the panel is up (F11 may change full screen meanwhile);
// vsync shows what the display driver gave, "not available" when it refused.
// A volume's - greys at 0 % and its + at 100 %: a press there would do nothing.

#include <cstdint>

#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace busway {

class DesktopSettings : public Component {
 public:
  Ref<Text> musicValue, effectsValue, fullscreenValue, windowSizeValue, vsyncValue, advertsValue;
  Ref<Button> musicDown, musicUp, effectsDown, effectsUp;

  void MusicDown();
  void MusicUp();
  void EffectsDown();
  void EffectsUp();
  void ToggleFullscreen();
  void NextWindowSize();
  void ToggleVSync();
  void ToggleAdverts();
  void Refresh();

  void OnEnable() override { Refresh(); }
  void Update() override;
  void RemapRefs(const RefRemap& remap) override;

 private:
  uint64_t shownSerial_ = 0;
  VSyncState shownVSync_ = VSyncState::NotReported;
};

}  // namespace busway
