/*
 * Builds the two key columns as text, looking each bound key up in KeyBindings at the moment of
 * the call. OnEnable writes them to the labels, so a key bound again while the object stays
 * enabled appears only at the next enabling.
 */
#include "game/gameplay/key_list.h"

#include "game/gameplay/player_controls.h"
#include "game/state/key_bindings.h"

namespace busway {
namespace {
using A = GameAction;

std::string Key(A action) { return std::string(KeyName(KeyBindings::KeyOf(action))); }

std::string Line(A action) { return std::string(KeyBindings::Info(action).caption) + ": " + Key(action) + "\n"; }
}  // namespace

std::string KeyList::DrivingKeys() {
  std::string text = "KEYS\n";
  text += "Gas: " + Key(A::Gas) + " or " + Key(A::AltGas) + "\n";
  // Without the pedal swap, holding this key at a standstill does not select reverse, so the line
  // says only Brake.
  text += std::string(PlayerControls::SwapsInReverse() ? "Brake, reverse: " : "Brake: ") + Key(A::Brake) + " or " + Key(A::AltBrake) + "\n";
  text += "Steer: " + Key(A::Left) + " " + Key(A::Right) + " or " + Key(A::AltLeft) + " " + Key(A::AltRight) +
          "\n";
  for (A action : {A::Handbrake, A::Boost, A::Restart, A::Camera, A::Lights, A::LeftIndicator, A::RightIndicator}) {
    text += Line(action);
  }
  // Fixed text, not looked up, so rebinding leaves it as it is.
  text += "Pause: Escape\n";
  return text;
}

std::string KeyList::ActionKeys() {
  // Level with the heading of the left column: both lists start on one line.
  std::string text;
  for (A action : {A::Hazard, A::Engine, A::ABS, A::ESP, A::TCS, A::ReverseGear, A::Neutral, A::DriveGear,
                   A::SlowMotion, A::Record, A::Replay}) {
    text += Line(action);
  }
  text += "Full screen: F11\n";
  return text;
}

void KeyList::OnEnable() {
  if (left) left->set_text(DrivingKeys());
  if (right) right->set_text(ActionKeys());
}

}  // namespace busway
