/*
 * Connects the settings rows to the stored volume, display and advert settings. Each press changes
 * its setting and then calls Refresh, which reads everything back, so the rows show the stored
 * result and not a guess. Refresh also notes the display serial and vsync state it drew, and
 * Update redraws when either has moved on.
 */
#include "game/menus/desktop_settings.h"

#include <string>

#include "engine/core/application.h"
#include "game/audio/volume_settings.h"
#include "game/state/advert_setting.h"
#include "game/state/display_settings.h"

namespace busway {
namespace {

void Show(const Ref<Text>& text, std::string value) {
  // A row the scene left unset is skipped.
  if (Text* t = text.get()) t->set_text(std::move(value));
}

// The steps a volume has left either way decide which of its buttons can be pressed.
void ShowVolume(const Ref<Text>& text, const Ref<Button>& down, const Ref<Button>& up, int percent) {
  Show(text, std::to_string(percent) + "%");
  if (Button* b = down.get()) b->set_interactable(percent > 0);
  if (Button* b = up.get()) b->set_interactable(percent < 100);
}

std::string OnOff(bool on) { return on ? "ON" : "OFF"; }

// What the driver gave once a window reported it; headless, the stored choice.
std::string VSyncShown(bool stored) {
  // On, Off and NotAvailable are answers from the driver and win over the stored choice, so a
  // stored ON can read "not available".
  switch (Screen::vSyncState()) {
    case VSyncState::On: return "ON";
    case VSyncState::Off: return "OFF";
    case VSyncState::NotAvailable: return "not available";
    default: return OnOff(stored);
  }
}

}  // namespace

void DesktopSettings::MusicDown() {
  // The step's sign gives the direction; its size is left to VolumeSettings.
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
  // Both values must be noted on every redraw: Update compares against them, and a stale one would
  // make it refresh each frame.
  shownSerial_ = Screen::displayModeSerial();
  shownVSync_ = Screen::vSyncState();
  ShowVolume(musicValue, musicDown, musicUp, VolumeSettings::Percent(AudioGroup::Music));
  ShowVolume(effectsValue, effectsDown, effectsUp, VolumeSettings::Percent(AudioGroup::Effects));
  DisplayMode mode = DisplaySettings::Stored();
  Show(fullscreenValue, OnOff(mode.fullScreen));
  Show(windowSizeValue, DisplaySettings::WindowSizeLabel());
  Show(vsyncValue, VSyncShown(mode.vSync));
  Show(advertsValue, OnOff(AdvertSetting::On()));
}

void DesktopSettings::Update() {
  // Catches display changes that did not come from these buttons, and a vsync answer that arrives
  // after the panel was drawn.
  if (Screen::displayModeSerial() != shownSerial_ || Screen::vSyncState() != shownVSync_) Refresh();
}

void DesktopSettings::RemapRefs(const RefRemap& remap) {
  remap(musicValue);
  remap(effectsValue);
  remap(fullscreenValue);
  remap(windowSizeValue);
  remap(vsyncValue);
  remap(advertsValue);
  remap(musicDown);
  remap(musicUp);
  remap(effectsDown);
  remap(effectsUp);
}

}  // namespace busway
