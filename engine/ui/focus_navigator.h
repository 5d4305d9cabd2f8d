#pragma once
// Keyboard use of an interface: a focus that moves between the controls a tap
// could reach right now, so whatever panel is up is the one being worked.
//
//   canvas->gameObject()->AddComponent<FocusNavigator>();
//   backButton->gameObject()->AddComponent<KeyboardBack>();
//
// Keys (edges only, in the per-frame step):
//   Up, Down, Left, Right  the nearest reachable control that way, by the
//                          controls' centres on the screen
//   Tab / Shift+Tab        the next / previous one in reading order (rows top
//                          down, each row left to right), wrapping round
//   Return                 presses the focused control, as a tap would
//   Escape                 presses the topmost reachable control marked with
//                          KeyboardBack
// A game controller works it too: the d-pad moves, A presses, B goes back.
// The first key shows the focus on the panel's first control (the reachable
// one marked KeyboardFirst, else the first in reading order); a pointer press
// hides it again. When the focused control goes out of reach (its panel
// closed, a dialog came over it) the focus moves to the first control of what
// is up now.
//
// A control is reachable when it is an active, interactable Button whose
// centre is on the screen and would take a tap there (nothing covers it).
// One navigator works at a time: the last one enabled. Controls below its
// `ignore` object never take the focus (a level's driving interface, whose
// arrow keys steer the bus), whatever is over them.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

namespace busway {

// Marks the control Escape presses while it is reachable.
class KeyboardBack : public Component {};
// Marks the control the focus starts on when its panel comes up.
class KeyboardFirst : public Component {};

class FocusNavigator : public Component {
 public:
  // The navigator at work, or null.
  static FocusNavigator* Active() { return active_.get(); }

  Ref<GameObject> ignore;  // empty: every control counts

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // What the window outlines; null while the focus is hidden.
  GameObject* focused() const { return visible_ ? focused_.get() : nullptr; }
  bool visible() const { return visible_; }

  // The key actions, for code and tests as for the keys. Each shows the focus.
  // Move and Step report whether the focus landed on a control.
  bool Move(Vector2 direction);
  bool Step(int delta);
  // False when nothing is focused or the press was refused.
  bool Press();
  // False when no reachable control is marked KeyboardBack.
  bool Back();
  void Hide() { visible_ = false; }

  // Every reachable control in draw order (back to front), into `out`.
  static void Reachable(std::vector<Button*>& out);
  static bool IsReachable(const Button* button);

 private:
  // Shows the focus, keeping a reachable one or taking the first in reading order.
  Button* Show();
  Button* Current() const;
  void Gather(std::vector<Button*>& out) const;
  bool Ignored(const Button* button) const;
  static void SortReadingOrder(std::vector<Button*>& buttons);

  static inline Ref<FocusNavigator> active_;
  Ref<GameObject> focused_;
  bool visible_ = false;
  std::vector<Button*> scratch_;  // reused, so holding a key allocates nothing
};

}  // namespace busway
