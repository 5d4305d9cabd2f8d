/*
 * Holds the fixed table of actions and, beside it, the key currently bound to each one, both
 * indexed by the GameAction value. Load fills the keys from the preferences and settles clashes,
 * Rebind and ResetDefaults change and store them, and Held and Pressed combine them with the
 * table's pad buttons. Load and Rebind keep one rule between them: no two actions share a key.
 */
#include "game/state/key_bindings.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/static_state.h"

namespace busway {
namespace {

using A = GameAction;
using K = KeyCode;
using P = PadButton;
constexpr P kNoPad = P::Count;

// Rows must stay in the order of GameAction, because Info and the clash check index by position.
// Default keys must all differ, or Load could not settle a clash. A pad button may appear twice
// only with different Back flags, as A does for Handbrake and Engine.
const std::array<ActionInfo, KeyBindings::kCount> kTable = {{
    {A::Gas, "Gas", "Gas", K::Up, kNoPad, false},
    {A::Brake, "Brake", "Brake / reverse", K::Down, kNoPad, false},
    {A::Left, "Left", "Steer left", K::Left, kNoPad, false},
    {A::Right, "Right", "Steer right", K::Right, kNoPad, false},
    {A::AltGas, "AltGas", "Gas (second key)", K::W, kNoPad, false},
    {A::AltBrake, "AltBrake", "Brake (second key)", K::S, kNoPad, false},
    {A::AltLeft, "AltLeft", "Left (second key)", K::A, kNoPad, false},
    {A::AltRight, "AltRight", "Right (second key)", K::D, kNoPad, false},
    {A::Handbrake, "Handbrake", "Handbrake", K::Space, P::A, false},
    {A::Boost, "Boost", "Boost", K::LeftShift, P::LeftShoulder, false},
    {A::Restart, "Restart", "Restart", K::R, P::Start, true},
    {A::Camera, "Camera", "Camera", K::C, P::Y, false},
    {A::Lights, "Lights", "Lights", K::L, P::X, false},
    {A::LeftIndicator, "LeftIndicator", "Left indicator", K::Q, P::LeftStick, false},
    {A::RightIndicator, "RightIndicator", "Right indicator", K::E, P::RightStick, false},
    {A::Hazard, "Hazard", "Hazard lights", K::H, P::B, false},
    {A::Engine, "Engine", "Engine", K::I, P::A, true},
    {A::ABS, "ABS", "ABS", K::Alpha1, P::X, true},
    {A::ESP, "ESP", "ESP", K::Alpha2, P::Y, true},
    {A::TCS, "TCS", "TCS", K::Alpha3, P::B, true},
    {A::ReverseGear, "ReverseGear", "Reverse gear", K::G, P::DpadDown, true},
    {A::Neutral, "Neutral", "Neutral", K::N, P::DpadUp, false},
    {A::DriveGear, "DriveGear", "Drive gear", K::F, P::DpadUp, true},
    {A::SlowMotion, "SlowMotion", "Slow motion", K::Alpha4, P::RightShoulder, false},
    {A::Record, "Record", "Record", K::Alpha5, P::LeftShoulder, true},
    {A::Replay, "Replay", "Replay", K::Alpha6, P::RightShoulder, true},
}};

// Built from kTable, which therefore has to be defined above it; statics in one file are
// initialised in order.
std::array<KeyCode, KeyBindings::kCount> gKeys = [] {
  std::array<KeyCode, KeyBindings::kCount> keys{};
  for (const ActionInfo& info : kTable) keys[static_cast<size_t>(info.action)] = info.defaultKey;
  return keys;
}();

// The reset uses the unstored variant, so it leaves the player's saved bindings alone.
const bool kRegistered = (StaticState::Register("KeyBindings", [] { KeyBindings::ResetDefaultsUnstored(); }), true);

size_t Index(GameAction action) { return static_cast<size_t>(action); }

void Store(GameAction action) {
  PlayerPrefs::SetString(KeyBindings::StoreKey(action), KeyName(gKeys[Index(action)]));
}

// The stored key of one action, or its default when the text names no key
// that may be bound.
KeyCode StoredKey(const ActionInfo& info) {
  std::string key = KeyBindings::StoreKey(info.action);
  if (!PlayerPrefs::HasKey(key)) return info.defaultKey;
  std::string text = PlayerPrefs::GetString(key);
  std::optional<KeyCode> parsed = ParseKeyCode(text);
  // A name can parse and still be refused: "Escape" stored for Gas puts Gas back on Up. The stored
  // text itself is not rewritten.
  if (parsed && KeyBindings::Bindable(*parsed)) return *parsed;
  Log::Warning("Controls: \"" + key + "\" names no key that can be bound (\"" + text + "\"); " + info.name +
               " is on " + std::string(KeyName(info.defaultKey)) + " again");
  return info.defaultKey;
}

bool PadHeld(const ActionInfo& info) {
  if (info.pad == kNoPad) return false;
  // Back must match the flag exactly, so the two layers exclude each other: with Back held, A
  // means Engine and no longer Handbrake. Pressing Back while A is down therefore also ends the
  // Handbrake.
  return Input::GetPadButton(info.pad) && Input::GetPadButton(P::Back) == info.padNeedsBack;
}

bool PadPressed(const ActionInfo& info) {
  if (info.pad == kNoPad) return false;
  // Only the button itself must go down in this frame; Back may have been held for longer.
  return Input::GetPadButtonDown(info.pad) && Input::GetPadButton(P::Back) == info.padNeedsBack;
}

}  // namespace

const std::array<ActionInfo, KeyBindings::kCount>& KeyBindings::Table() { return kTable; }
const ActionInfo& KeyBindings::Info(GameAction action) { return kTable[Index(action)]; }

std::optional<GameAction> KeyBindings::ActionNamed(std::string_view name) {
  for (const ActionInfo& info : kTable) {
    // Matches the stored name exactly, case included, and not the caption: "Brake" is found,
    // "Brake / reverse" is not.
    if (name == info.name) return info.action;
  }
  return std::nullopt;
}

bool KeyBindings::Bindable(KeyCode key) {
  return key != K::None && key != K::Count && key != K::Escape && key != K::F11;
}

void KeyBindings::Load() {
  (void)kRegistered;
  std::array<bool, kCount> stored{};
  for (const ActionInfo& info : kTable) {
    gKeys[Index(info.action)] = StoredKey(info);
    // Marks a key that differs from its default; only such a key can be put back below.
    stored[Index(info.action)] = gKeys[Index(info.action)] != info.defaultKey;
  }
  // Defaults never clash, so each pass puts at least one action back on its
  // own and the loop ends.
  for (bool clash = true; clash;) {
    clash = false;
    for (size_t a = 0; a < kCount && !clash; ++a) {
      for (size_t b = a + 1; b < kCount && !clash; ++b) {
        if (gKeys[a] != gKeys[b]) continue;
        clash = true;
        std::string shared(KeyName(gKeys[a]));
        // Both actions go back if both were moved, otherwise just the moved one. That can cause a
        // new clash, hence the restart: with Gas on W and Brake on Up, Gas clashes with AltGas and
        // returns to Up, then Brake clashes with Gas and returns to Down.
        for (size_t back : {a, b}) {
          if (!stored[back]) continue;
          stored[back] = false;
          gKeys[back] = kTable[back].defaultKey;
          Log::Warning(std::string("Controls: ") + kTable[a].name + " and " + kTable[b].name +  " share " + shared + "; " + kTable[back].name + " is on " +
                       std::string(KeyName(gKeys[back])) + " again");
        }
      }
    }
  }
}

KeyCode KeyBindings::KeyOf(GameAction action) { return gKeys[Index(action)]; }

GameAction KeyBindings::ActionOn(KeyCode key, GameAction fallback) {
  for (size_t a = 0; a < kCount; ++a) {
    if (gKeys[a] == key) return kTable[a].action;
  }
  return fallback;
}

bool KeyBindings::Rebind(GameAction action, KeyCode key) {
  if (!Bindable(key)) return false;
  // Taken before anything is overwritten, since the other action receives it. From the defaults,
  // Rebind(Gas, W) moves AltGas to Up and then puts Gas on W, so keys stay unique.
  KeyCode old = gKeys[Index(action)];
  for (size_t a = 0; a < kCount; ++a) {
    if (a == Index(action) || gKeys[a] != key) continue;
    gKeys[a] = old;
    Store(kTable[a].action);
  }
  gKeys[Index(action)] = key;
  Store(action);
  return true;
}

void KeyBindings::ResetDefaultsUnstored() {
  for (const ActionInfo& info : kTable) gKeys[Index(info.action)] = info.defaultKey;
}

void KeyBindings::ResetDefaults() {
  // Memory comes first because Store writes whatever key is held there.
  ResetDefaultsUnstored();
  for (const ActionInfo& info : kTable) Store(info.action);
}

bool KeyBindings::Held(GameAction action) {
  return Input::GetKey(gKeys[Index(action)]) || PadHeld(Info(action));
}

bool KeyBindings::Pressed(GameAction action) {
  return Input::GetKeyDown(gKeys[Index(action)]) || PadPressed(Info(action));
}

std::string KeyBindings::PadName(GameAction action) {
  // Indexed by the PadButton value, so the labels must follow that enum's order. The kNoPad check
  // has to come before the lookup, as Count has no label.
  static const char* const kShown[] = {"A", "B", "X", "Y", "Back", "Guide", "Start", "L stick", "R stick",
                                       "LB", "RB", "D-up", "D-down", "D-left", "D-right"};
  const ActionInfo& info = Info(action);
  if (info.pad == kNoPad) return "";
  std::string name = kShown[static_cast<size_t>(info.pad)];
  return info.padNeedsBack ? "Back+" + name : name;
}

}  // namespace busway
