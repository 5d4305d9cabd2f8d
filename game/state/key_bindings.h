#pragma once
// The game's controls table: every action a player can take from the
// keyboard or a game controller, its default key, its pad button, and the
// key the player bound to it. Bindings are stored as key names under
// "Key.<Action>"; a stored name that is no key, or a key two actions share,
// falls back to the action's default with a log line.
//
// Driving has two default sets that work side by side: the arrows and W A S D.
// The pad's bindings are fixed; some need the pad's Back button held (the
// second layer), because a pad has fewer buttons than the dashboard has keys.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/input.h"

namespace busway {

enum class GameAction {
  Gas, Brake, Left, Right, AltGas, AltBrake, AltLeft, AltRight, Handbrake, Boost,
  Restart, Camera, Lights, LeftIndicator, RightIndicator, Hazard, Engine, ABS, ESP, TCS,
  ReverseGear, Neutral, DriveGear, SlowMotion, Record, Replay,
  Count
};

struct ActionInfo {
  GameAction action;
  const char* name;     // as stored: "Key." + name
  const char* caption;  // as the Controls panel and the pause panel show it
  KeyCode defaultKey;
  PadButton pad;        // PadButton::Count: none (the sticks and triggers drive)
  bool padNeedsBack;    // only with the pad's Back held
};

class KeyBindings {
 public:
  static constexpr size_t kCount = static_cast<size_t>(GameAction::Count);

  static const std::array<ActionInfo, kCount>& Table();
  static const ActionInfo& Info(GameAction action);
  static std::optional<GameAction> ActionNamed(std::string_view name);
  static std::string StoreKey(GameAction action) { return std::string("Key.") + Info(action).name; }

  // Reads every stored binding; what cannot be used falls back, logged.
  static void Load();
  static KeyCode KeyOf(GameAction action);
  static GameAction ActionOn(KeyCode key, GameAction fallback);
  // Binds `key` to `action` and stores it; an action that had the key takes
  // `action`'s old key in exchange. False (nothing changes) for a key no
  // action may have (Escape pauses and cancels, F11 is the full screen).
  static bool Rebind(GameAction action, KeyCode key);
  static bool Bindable(KeyCode key);
  // Every action back on its default key, stored.
  static void ResetDefaults();
  // The defaults in memory only: each run (and each test) starts from them.
  static void ResetDefaultsUnstored();

  // The keyboard and the pad, as this frame has them.
  static bool Held(GameAction action);
  static bool Pressed(GameAction action);
  // "Q", "Back+X": what a player presses, for the lists and the key hints.
  static std::string PadName(GameAction action);
};

}  // namespace busway
