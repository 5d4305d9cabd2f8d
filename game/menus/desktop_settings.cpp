#include "game/menus/desktop_settings.h"

#include <string>

#include "engine/core/application.h"
#include "game/audio/volume_settings.h"
#include "game/menus/advert_setting.h"
#include "game/state/display_settings.h"

namespace busway {
namespace {

void Show(const Ref<Text>& text, std::string value) {
  if (Text* t = text.get()) t->set_text(std::move(value));
}

std::string OnOff(bool on) { return on ? "ON" : "OFF"; }

// What the driver gave once a window reported it; headless, the stored choice.
std::string VSyncShown(bool stored) {
  switch (Screen::vSyncState()) {
    case VSyncState::On: return "ON";
    case VSyncState::Off: return "OFF";
    case VSyncState::NotAvailable: return "not available";
    default: return OnOff(stored);
  }
}

}  // namespace

void DesktopSettings::MusicDown() {
  VolumeSettings::Step(AudioGroup::Music, -1);
  Refresh();
}
void DesktopSettings::MusicUp() {
  VolumeSettings::Step(AudioGroup::Music, 1);
  Refresh();
}
void DesktopSettings::EffectsDown() {
  VolumeSettings::Step(AudioGroup::Effects, -1);
  Refresh();
}
void DesktopSettings::EffectsUp() {
  VolumeSettings::Step(AudioGroup::Effects, 1);
  Refresh();
}
void DesktopSettings::ToggleFullscreen() {
  DisplaySettings::ToggleFullscreen();
  Refresh();
}
void DesktopSettings::NextWindowSize() {
  DisplaySettings::NextWindowSize();
  Refresh();
}
void DesktopSettings::ToggleVSync() {
  DisplaySettings::ToggleVSync();
  Refresh();
}

void DesktopSettings::ToggleAdverts() {
  AdvertSetting::Toggle();
  Refresh();
}

void DesktopSettings::Refresh() {
  shownSerial_ = Screen::displayModeSerial();
  shownVSync_ = Screen::vSyncState();
  Show(musicValue, std::to_string(VolumeSettings::Percent(AudioGroup::Music)) + "%");
  Show(effectsValue, std::to_string(VolumeSettings::Percent(AudioGroup::Effects)) + "%");
  DisplayMode mode = DisplaySettings::Stored();
  Show(fullscreenValue, OnOff(mode.fullScreen));
  Show(windowSizeValue, DisplaySettings::WindowSizeLabel());
  Show(vsyncValue, VSyncShown(mode.vSync));
  Show(advertsValue, OnOff(AdvertSetting::On()));
}

void DesktopSettings::Update() {
  if (Screen::displayModeSerial() != shownSerial_ || Screen::vSyncState() != shownVSync_) Refresh();
}

void DesktopSettings::RemapRefs(const RefRemap& remap) {
  remap(musicValue);
  remap(effectsValue);
  remap(fullscreenValue);
  remap(windowSizeValue);
  remap(vsyncValue);
  remap(advertsValue);
}

}  // namespace busway
