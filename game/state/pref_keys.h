#pragma once
// Every key the game stores, exactly as stored. Keys that differ only in
// spacing, case or word order are different keys and are never merged.

#include <string>
#include <string_view>

namespace busway::PrefKeys {

// Progress and level choice.
inline constexpr std::string_view UnlockedLevel = "Unlocked Level";
inline constexpr std::string_view UnlockedProLevel = "Unlocked Pro Level";
inline constexpr std::string_view UnlockedReverseLevel = "UnlockedReverseLevel";
inline constexpr std::string_view CurrentLevel = "Current Level";
inline constexpr std::string_view CurrentProLevel = "Current Pro Level";
inline constexpr std::string_view CurrentReverseLevel = "CurrentReverseLevel";
inline constexpr std::string_view SelectedLevel = "Selected Level";
inline constexpr std::string_view SelectedProLevel = "Selected Pro Level";
inline constexpr std::string_view SelectedReverseLevel = "SelectedReverseLevel";
inline constexpr std::string_view ModeID = "ModeID";
inline constexpr std::string_view CutScene = "CutScene";  // capital C: not GameConstants::CutScene

// Vehicles and coins.
inline constexpr std::string_view SelectVehicleID = "SelectVehicleID";
inline constexpr std::string_view VehicleID = "VehicleID";
inline constexpr std::string_view CurrentVehicle = "current vehicle";
inline constexpr std::string_view CurrentBus = "Current Bus";
inline constexpr std::string_view RewardBikePrefix = "rewardbike";
// "rewardbike" followed by the vehicle index in decimal.
inline std::string RewardBike(int vehicleIndex) { return std::string(RewardBikePrefix) + std::to_string(vehicleIndex); }
// "boughtbike" + index: 1 once the vehicle was bought with coins in the garage.
inline std::string BoughtBike(int vehicleIndex) { return "boughtbike" + std::to_string(vehicleIndex); }
// "Paint." + index: the paint the vehicle wears (0 its own colour); "PaintsOwned." +
// index: the paints bought for it, one bit each (bit p - 1 for paint p).
inline std::string Paint(int vehicleIndex) { return "Paint." + std::to_string(vehicleIndex); }
inline std::string PaintsOwned(int vehicleIndex) { return "PaintsOwned." + std::to_string(vehicleIndex); }
// The coin balance lives under the value of GameConstants::coins ("coins").

// Settings, first run and services.
inline constexpr std::string_view ControlMode = "ControlMode";
inline constexpr std::string_view CurrentFloor = "Current Floor";
inline constexpr std::string_view Privacy = "Privacy";
inline constexpr std::string_view ConsentAccepted = "ConsentAccepted";
inline constexpr std::string_view ConsentValue = "ConsentValue";
inline constexpr std::string_view RateDialogShown = "rateDialoug_show";
inline constexpr std::string_view MusicStatus = "MusicStatus";
inline constexpr std::string_view SoundStatus = "SoundStatus";
// The menu's sound switch, 1 on and 0 off, kept across launches. It is the
// master; the sound manager's two switches above silence its effects or its
// music alone.
inline constexpr std::string_view MenuSoundOn = "MenuSoundOn";

// Desktop settings (the settings panel, F11): volumes in percent, the display.
inline constexpr std::string_view MusicVolume = "MusicVolume";
inline constexpr std::string_view EffectsVolume = "EffectsVolume";
inline constexpr std::string_view Fullscreen = "Fullscreen";
inline constexpr std::string_view WindowWidth = "WindowWidth";
inline constexpr std::string_view WindowHeight = "WindowHeight";
inline constexpr std::string_view VSync = "VSync";
// 1 (the default) lets the adverts load as the game's rules have them; 0 makes
// every advert unit answer no fill.
inline constexpr std::string_view DesktopAdverts = "DesktopAdverts";

}  // namespace busway::PrefKeys
