#include "engine/core/input.h"

#include <array>
#include <cctype>

#include "engine/core/world.h"

namespace busway {
namespace {
constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> kNames = {
    "None", "Up", "Down", "Left", "Right", "Space", "Escape", "Return", "Backspace", "Tab",
    "LeftShift", "RightShift", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4",
    "5", "6", "7", "8", "9"};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}
}  // namespace

std::optional<KeyCode> ParseKeyCode(std::string_view name) {
  if (SameIgnoringCase(name, "Enter")) return KeyCode::Return;
  for (size_t i = 1; i < kNames.size(); ++i) {
    if (SameIgnoringCase(name, kNames[i])) return static_cast<KeyCode>(i);
  }
  return std::nullopt;
}

std::string_view KeyName(KeyCode key) { return kNames[static_cast<size_t>(key)]; }

void InputState::FeedPointerPosition(Vector2 screen) { queued_.push_back({Feed::Position, screen, false, KeyCode::None}); }
void InputState::FeedPointerButton(bool down) { queued_.push_back({Feed::Button, {}, down, KeyCode::None}); }
void InputState::FeedKey(KeyCode key, bool down) { queued_.push_back({Feed::Key, {}, down, key}); }

void InputState::BeginFrame() {
  std::copy(std::begin(keys_), std::end(keys_), std::begin(previousKeys_));
  previousPointer_ = pointer_;
  buttonDown_ = buttonUp_ = false;
  size_t used = 0;
  for (; used < queued_.size(); ++used) {
    const Feed& f = queued_[used];
    if (f.kind == Feed::Position) {
      pointer_ = f.position;
    } else if (f.kind == Feed::Key) {
      if (f.key != KeyCode::None && f.key != KeyCode::Count) keys_[Index(f.key)] = f.down;
    } else if (f.down != button_) {
      // A press and its release never land in one frame: the release (and what
      // follows it) waits, so the game sees down this frame and up the next.
      if (!f.down && buttonDown_) break;
      if (f.down && buttonUp_) break;
      button_ = f.down;
      (f.down ? buttonDown_ : buttonUp_) = true;
    }
  }
  queued_.erase(queued_.begin(), queued_.begin() + static_cast<std::ptrdiff_t>(used));
  pointerDelta_ = pointer_ - previousPointer_;
}

void InputState::Reset() { *this = InputState(); }

InputState& Input::state() { return World::Get().input(); }
bool Input::GetMouseButtonDown(int b) { return b == 0 && state().buttonDown(); }
bool Input::GetMouseButton(int b) { return b == 0 && state().button(); }
bool Input::GetMouseButtonUp(int b) { return b == 0 && state().buttonUp(); }
Vector3 Input::mousePosition() {
  Vector2 p = state().pointer();
  return {p.x, p.y, 0.0f};
}
float Input::GetAxis(std::string_view axis) {
  if (axis == "Mouse X") return state().pointerDelta().x * 0.1f;
  if (axis == "Mouse Y") return state().pointerDelta().y * 0.1f;
  return 0.0f;
}
bool Input::GetKey(KeyCode key) { return state().key(key); }
bool Input::GetKeyDown(KeyCode key) { return state().keyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return state().keyUp(key); }

}  // namespace busway
