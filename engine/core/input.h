#pragma once
// Input as the game reads it, fed by the app's window or by a script. Feeds are
// queued and take effect at the input step of the next frame, so "down" and
// "up" last exactly one frame.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace busway {

enum class KeyCode {
  None, Up, Down, Left, Right, Space, Escape, Return, Backspace, Tab, LeftShift, RightShift,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F11,
  Count
};

// "Up", "space", "A", "1": case-insensitive; nullopt for an unknown name.
std::optional<KeyCode> ParseKeyCode(std::string_view name);
std::string_view KeyName(KeyCode key);

// A game controller's buttons and axes, in the order and under the names SDL's
// game-controller layer gives them (a, b, x, y as on an Xbox pad).
enum class PadButton {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight, Count
};
enum class PadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

// "start", "A", "dpup": case-insensitive; nullopt for an unknown name.
std::optional<PadButton> ParsePadButton(std::string_view name);
// "leftx", "triggerright" (also "righttrigger"): case-insensitive.
std::optional<PadAxis> ParsePadAxis(std::string_view name);
std::string_view PadButtonName(PadButton button);
std::string_view PadAxisName(PadAxis axis);

// What the player drove with last: the touch controls show for a pointer and
// hide for the other two.
enum class InputDevice { Pointer, Keyboard, Pad };

// One pointer on the screen: the mouse, or one finger of a touch screen.
// Fingers are numbered from 1 by whoever feeds them; the mouse is 0.
struct Pointer {
  static constexpr int kMouse = 0;
  int id = kMouse;
  Vector2 position, delta;  // delta: movement since the last frame
  bool held = false;
  bool down = false;       // went down this frame
  bool up = false;         // went up this frame (cancelled ones too)
  bool cancelled = false;  // the system took the touch away: nothing is clicked
};

enum class TouchPhase { Down, Move, Up, Cancel };

class InputState {
 public:
  // Feeds (any order, any time between frames). The mouse:
  void FeedPointerPosition(Vector2 screen);
  void FeedPointerButton(bool down);
  // A finger: Down starts it, Move and Up (or Cancel) go to the finger held
  // under that id; a finger that is not held ignores them.
  void FeedTouch(int finger, TouchPhase phase, Vector2 screen);
  void FeedKey(KeyCode key, bool down);
  // Pads: every connected pad feeds the same buttons and axes. Sticks read
  // -1..1 (y down positive, as SDL has it), triggers 0..1; values outside are
  // clamped, NaN reads 0.
  void FeedPadButton(PadButton button, bool down);
  void FeedPadAxis(PadAxis axis, float value);

  // The input step: applies queued feeds and works out this frame's edges.
  void BeginFrame();
  void Reset();

  // The primary pointer, what code that knows one pointer reads: the pointer
  // whose press began while no other was held (a lone finger, or the mouse);
  // between presses, the last one pressed, or the mouse once it moves.
  bool buttonDown() const { return buttonDown_; }
  bool button() const { return button_; }
  bool buttonUp() const { return buttonUp_; }
  Vector2 pointer() const { return pointer_; }
  Vector2 pointerDelta() const { return pointerDelta_; }
  // Every pointer: the mouse first, then the fingers held or lifted this
  // frame, in the order they went down.
  const std::vector<Pointer>& pointers() const { return pointers_; }
  bool key(KeyCode k) const { return keys_[Index(k)]; }
  bool keyDown(KeyCode k) const { return keys_[Index(k)] && !previousKeys_[Index(k)]; }
  bool keyUp(KeyCode k) const { return !keys_[Index(k)] && previousKeys_[Index(k)]; }
  bool padButton(PadButton b) const { return pad_[Index(b)]; }
  bool padButtonDown(PadButton b) const { return pad_[Index(b)] && !previousPad_[Index(b)]; }
  bool padButtonUp(PadButton b) const { return !pad_[Index(b)] && previousPad_[Index(b)]; }
  float padAxis(PadAxis a) const { return axes_[Index(a)]; }
  InputDevice lastDevice() const { return lastDevice_; }

 private:
  static size_t Index(KeyCode k) { return static_cast<size_t>(k); }
  static size_t Index(PadButton b) { return static_cast<size_t>(b); }
  static size_t Index(PadAxis a) { return static_cast<size_t>(a); }
  struct Feed {
    enum Kind { Position, Button, Key, PadKey, PadStick, Touch } kind;
    Vector2 position;
    bool down;
    KeyCode key;
    size_t pad = 0;  // the PadButton or PadAxis; for a touch, its TouchPhase
    int finger = Pointer::kMouse;
  };
  // False when the feed must wait for the next frame.
  bool ApplyPointerFeed(const Feed& f);
  Pointer* Find(int id);
  void FollowPrimary();

  std::vector<Feed> queued_;
  std::vector<Pointer> pointers_ = {Pointer{}};
  int primary_ = Pointer::kMouse;
  Vector2 pointer_, previousPointer_, pointerDelta_;
  bool button_ = false, buttonDown_ = false, buttonUp_ = false;
  bool keys_[static_cast<size_t>(KeyCode::Count)] = {};
  bool previousKeys_[static_cast<size_t>(KeyCode::Count)] = {};
  bool pad_[static_cast<size_t>(PadButton::Count)] = {};
  bool previousPad_[static_cast<size_t>(PadButton::Count)] = {};
  bool heldChanged_ = false;  // a key or pad button was set in the last BeginFrame
  float axes_[static_cast<size_t>(PadAxis::Count)] = {};
  InputDevice lastDevice_ = InputDevice::Pointer;
};

class Input {
 public:
  // Only pointer button 0 exists; other buttons read as released.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vector3 mousePosition();
  // "Mouse X" / "Mouse Y": pointer movement this frame, 0.1 per screen pixel.
  static float GetAxis(std::string_view axis);
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool GetPadButton(PadButton button);
  static bool GetPadButtonDown(PadButton button);
  static float GetPadAxis(PadAxis axis);
  static InputDevice lastDevice();
  static InputState& state();
};

}  // namespace busway
