/*
 * Turns device events into input state that stays fixed for a whole frame. The feeds only append
 * to queued_; BeginFrame replays them in arrival order and has to run before the frame's readers.
 * Keys and pad buttons get their edges by comparing the current arrays with the previous ones,
 * while the pointer button keeps its own edge flags. The static Input calls read the state that
 * World::Get() hands out.
 */
#include "engine/core/input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cctype>

#include "engine/core/world.h"

namespace busway {
namespace {
// Indexed by KeyCode, so the order must match the enum: entry 5 is "Space" and KeyCode::Space is
// 5. A list that is too short still compiles and leaves empty names at its end.
constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> kNames = {
    "None", "Up", "Down", "Left", "Right", "Space", "Escape", "Return", "Backspace", "Tab",
    "LeftShift", "RightShift", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4",
    "5", "6", "7", "8", "9", "F11"};

constexpr std::array<std::string_view, static_cast<size_t>(PadButton::Count)> kPadButtonNames = {
    "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder", "rightshoulder",
    "dpup", "dpdown", "dpleft", "dpright"};
constexpr std::array<std::string_view, static_cast<size_t>(PadAxis::Count)> kPadAxisNames = {
    "leftx", "lefty", "rightx", "righty", "triggerleft", "triggerright"};

// A stick this far off its centre (or a trigger this far in) means the player
// took up the pad; resting sticks drift a little and must not.
constexpr float kPadTakeOver = 0.5f;

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values other than EOF, and a plain char above 127 can be
    // negative; hence the casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}
}  // namespace

std::optional<KeyCode> ParseKeyCode(std::string_view name) {
  if (SameIgnoringCase(name, "Enter")) return KeyCode::Return;
  // Starts at 1, so the text "None" gives nullopt rather than a key.
  for (size_t i = 1; i < kNames.size(); ++i) {
    if (SameIgnoringCase(name, kNames[i])) return static_cast<KeyCode>(i);
  }
  return std::nullopt;
}

std::string_view KeyName(KeyCode key) { return kNames[static_cast<size_t>(key)]; }

std::optional<PadButton> ParsePadButton(std::string_view name) {
  for (size_t i = 0; i < kPadButtonNames.size(); ++i) {
    if (SameIgnoringCase(name, kPadButtonNames[i])) return static_cast<PadButton>(i);
  }
  return std::nullopt;
}

std::optional<PadAxis> ParsePadAxis(std::string_view name) {
  // SDL spells the triggers both ways: its enum TRIGGERLEFT, its mapping strings "lefttrigger".
  if (SameIgnoringCase(name, "lefttrigger")) return PadAxis::TriggerLeft;
  if (SameIgnoringCase(name, "righttrigger")) return PadAxis::TriggerRight;
  for (size_t i = 0; i < kPadAxisNames.size(); ++i) {
    if (SameIgnoringCase(name, kPadAxisNames[i])) return static_cast<PadAxis>(i);
  }
  return std::nullopt;
}

std::string_view PadButtonName(PadButton button) { return kPadButtonNames[static_cast<size_t>(button)]; }
std::string_view PadAxisName(PadAxis axis) { return kPadAxisNames[static_cast<size_t>(axis)]; }

void InputState::FeedPointerPosition(Vector2 screen) { queued_.push_back({Feed::Position, screen, false, KeyCode::None}); }
void InputState::FeedPointerButton(bool down) { queued_.push_back({Feed::Button, {}, down, KeyCode::None}); }
void InputState::FeedKey(KeyCode key, bool down) { queued_.push_back({Feed::Key, {}, down, key}); }
void InputState::FeedPadButton(PadButton button, bool down) {
  // Dropped here because BeginFrame indexes pad_ with the stored value unchecked.
  if (button == PadButton::Count) return;
  queued_.push_back({Feed::PadKey, {}, down, KeyCode::None, Index(button)});
}
void InputState::FeedPadAxis(PadAxis axis, float value) {
  if (axis == PadAxis::Count) return;
  float low = axis == PadAxis::TriggerLeft || axis == PadAxis::TriggerRight ? 0.0f : -1.0f;
  // NaN is handled first: clamp would hand it back unchanged, as comparisons with it are false. A
  // trigger at -0.2 becomes 0, a stick at -1.3 becomes -1.
  value = std::isnan(value) ? 0.0f : std::clamp(value, low, 1.0f);
  queued_.push_back({Feed::PadStick, {value, 0.0f}, false, KeyCode::None, Index(axis)});
}

void InputState::BeginFrame() {
  // Last frame's keys become the previous ones; when last frame changed none,
  // they already are.
  if (heldChanged_) {
    std::copy(std::begin(keys_), std::end(keys_), std::begin(previousKeys_));
    std::copy(std::begin(pad_), std::end(pad_), std::begin(previousPad_));
    heldChanged_ = false;
  }
  previousPointer_ = pointer_;
  buttonDown_ = buttonUp_ = false;
  size_t used = 0;
  for (; used < queued_.size(); ++used) {
    const Feed& f = queued_[used];
    if (f.kind == Feed::Position) {
      pointer_ = f.position;
    } else if (f.kind == Feed::Key) {
      if (f.key != KeyCode::None && f.key != KeyCode::Count) {
        keys_[Index(f.key)] = f.down;
        // Makes the next BeginFrame copy the arrays, which ends this frame's edge; without it
        // keyDown would stay true for as long as the key is held.
        heldChanged_ = true;
      }
      // Releases don't count, so letting go of a key after taking up the pad leaves the pad as the
      // last device.
      if (f.down) lastDevice_ = InputDevice::Keyboard;
    } else if (f.kind == Feed::PadKey) {
      pad_[f.pad] = f.down;
      heldChanged_ = true;
      if (f.down) lastDevice_ = InputDevice::Pad;
    } else if (f.kind == Feed::PadStick) {
      axes_[f.pad] = f.position.x;
      if (std::fabs(f.position.x) >= kPadTakeOver) lastDevice_ = InputDevice::Pad;
    } else if (f.down != button_) {
      // A press and its release never land in one frame: the release (and what
      // follows it) waits, so the game sees down this frame and up the next.
      if (!f.down && buttonDown_) break;
      // The same holds for a press after a release. With the button up, a queued down, up, down
      // takes three frames: the first stops at the up, the second applies it and stops at the last
      // down, the third applies that.
      if (f.down && buttonUp_) break;
      button_ = f.down;
      (f.down ? buttonDown_ : buttonUp_) = true;
      if (f.down) lastDevice_ = InputDevice::Pointer;
    }
  }
  // Feeds behind a break stay at the front of the queue and are replayed next frame ahead of newer
  // ones.
  queued_.erase(queued_.begin(), queued_.begin() + static_cast<std::ptrdiff_t>(used));
  // Spans all the positions applied this frame, not just the last step.
  pointerDelta_ = pointer_ - previousPointer_;
}

// Also drops feeds still queued and makes the pointer the last device again.
void InputState::Reset() { *this = InputState(); }

InputState& Input::state() { return World::Get().input(); }
bool Input::GetMouseButtonDown(int b) { return b == 0 && state().buttonDown(); }
bool Input::GetMouseButton(int b) { return b == 0 && state().button(); }
bool Input::GetMouseButtonUp(int b) { return b == 0 && state().buttonUp(); }
Vector3 Input::mousePosition() {
  Vector2 p = state().pointer();
  return {p.x, p.y, 0.0f};
}
// Names match exactly, case included, and other names read 0. A move of 20 pixels gives 2.
float Input::GetAxis(std::string_view axis) {
  if (axis == "Mouse X") return state().pointerDelta().x * 0.1f;
  if (axis == "Mouse Y") return state().pointerDelta().y * 0.1f;
  return 0.0f;
}
bool Input::GetKey(KeyCode key) { return state().key(key); }
bool Input::GetKeyDown(KeyCode key) { return state().keyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return state().keyUp(key); }
bool Input::GetPadButton(PadButton button) { return state().padButton(button); }
bool Input::GetPadButtonDown(PadButton button) { return state().padButtonDown(button); }
float Input::GetPadAxis(PadAxis axis) { return state().padAxis(axis); }
InputDevice Input::lastDevice() { return state().lastDevice(); }

}  // namespace busway
