#include "app/window/window_input.h"

#include <algorithm>

#include "app/window/ad_overlay.h"
#include "app/window/key_map.h"
#include "app/window/pad_map.h"
#include "app/window/sdl_window.h"
#include "engine/core/application.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "sdk/ads/ad_network.h"

namespace busway {

// The window is held by reference and the overlay as a bare pointer, so both must be alive
// whenever Poll runs. A null overlay is allowed: input then goes straight to the game.
WindowInput::WindowInput(const SdlWindow& window, AdOverlay* overlay) : window_(window), overlay_(overlay) {
  // Pads already plugged in arrive as "added" events at the first poll.
  padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!padsStarted_) Log::Warning(std::string("Game controllers are not available: ") + SDL_GetError());
}

WindowInput::~WindowInput() {
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
  if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// SDL announces a new pad by device index but a removed one by instance id, so pads are compared
// by instance id here and in OnPadRemoved. Opening a pad that is already open only adds a
// reference, which the close below gives back.
void WindowInput::OnPadAdded(int deviceIndex) {
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) {
    Log::Warning(std::string("A game controller could not be opened: ") + SDL_GetError());
    return;
  }
  SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  for (SDL_GameController* open : pads_) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open)) == id) {
      SDL_GameControllerClose(pad);  // the same pad, announced twice
      return;
    }
  }
  pads_.push_back(pad);
  const char* name = SDL_GameControllerName(pad);
  Log::Info(std::string("Game controller connected: ") + (name ? name : "unnamed"));
}

// An advert on screen takes the pad's presses as it takes the keys': B (or
// Start) closes it, as Escape does; a pad-only player is never stuck behind one.
void WindowInput::OnPadButton(const SDL_ControllerButtonEvent& e) {
  PadButton button = PadButtonFromSdl(e.button);
  bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
  // The other buttons are offered as None, so the overlay can still keep them from the game.
  KeyCode asKey = button == PadButton::B || button == PadButton::Start ? KeyCode::Escape : KeyCode::None;
  if (overlay_ && overlay_->HandleKey(asKey, down)) return;
  Input::state().FeedPadButton(button, down);
}

void WindowInput::OnPadRemoved(SDL_JoystickID id) {
  for (auto it = pads_.begin(); it != pads_.end(); ++it) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) != id) continue;
    SDL_GameControllerClose(*it);
    // Erasing invalidates the iterator, so the loop must end with the return below and not step
    // on.
    pads_.erase(it);
    // All pads feed one state that carries no pad id, so every button and axis is released, not
    // just those this pad held.
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b) Input::state().FeedPadButton(static_cast<PadButton>(b), false);
    for (int a = 0; a < static_cast<int>(PadAxis::Count); ++a) Input::state().FeedPadAxis(static_cast<PadAxis>(a), 0.0f);
    Log::Info("Game controller disconnected");
    return;
  }
}

bool WindowInput::Poll() {
  SDL_Event e;
  bool open = true;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: open = false; break;
      case SDL_WINDOWEVENT: OnWindowEvent(e.window); break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) OnPointer(e.motion.x, e.motion.y, nullptr);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        OnPointer(e.button.x, e.button.y, &down);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: OnFinger(e.tfinger); break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: OnKey(e.key); break;
      case SDL_CONTROLLERDEVICEADDED: OnPadAdded(e.cdevice.which); break;
      case SDL_CONTROLLERDEVICEREMOVED: OnPadRemoved(e.cdevice.which); break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: OnPadButton(e.cbutton); break;
      case SDL_CONTROLLERAXISMOTION:
        Input::state().FeedPadAxis(PadAxisFromSdl(e.caxis.axis), PadAxisValue(e.caxis.value));
        break;
      default: break;
    }
  }
  return open;
}

void WindowInput::OnWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      // The size is asked for again in pixels, because the event carries it in window units.
      WindowSize s = window_.drawableSize();
      Screen::SetSize(s.width, s.height);
      break;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
    case SDL_WINDOWEVENT_MINIMIZED:
      minimised_ = true;
      AdNetwork::Get().SetAppVisibility(AppVisibility::Background);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      // Maximising a window that was not minimised must not announce a return to the foreground,
      // so the flag is tested before it is cleared.
      if (minimised_) AdNetwork::Get().SetAppVisibility(AppVisibility::Foreground);
      minimised_ = false;
      break;
    default: break;
  }
  UpdatePause();
}

void WindowInput::UpdatePause() {
  bool paused = !focused_ || minimised_;
  if (paused == paused_) return;
  paused_ = paused;
  // The fingers' ups may never come to a window that lost the screen.
  if (paused) CancelFingers();
  Application::NotifyPause(paused);
}

// `down` null: a move only.
void WindowInput::OnPointer(int x, int y, bool* down) {
  float scale = window_.pixelsPerUnit();
  WindowSize size = window_.drawableSize();
  Vector2 screen{static_cast<float>(size.width), static_cast<float>(size.height)};
  // SDL counts from the top; the game's screen counts from the bottom.
  Vector2 at{static_cast<float>(x) * scale, screen.y - static_cast<float>(y) * scale};
  if (down && overlay_ && overlay_->HandlePointer(at, *down, screen)) {
    CancelFingers();
    if (gameButtonDown_) {
      // Let go of a press the game still holds, off screen so it clicks nothing.
      Input::state().FeedPointerPosition({-1.0f, -1.0f});
      Input::state().FeedPointerButton(false);
      gameButtonDown_ = false;
    }
    return;
  }
  Input::state().FeedPointerPosition(at);
  if (down) {
    Input::state().FeedPointerButton(*down);
    gameButtonDown_ = *down;
  }
}

void WindowInput::OnFinger(const SDL_TouchFingerEvent& e) {
  if (e.touchId == SDL_MOUSE_TOUCHID) return;  // made up from the mouse, which feeds itself
  WindowSize size = window_.drawableSize();
  Vector2 screen{static_cast<float>(size.width), static_cast<float>(size.height)};
  // SDL gives fingers as shares of the window, counted from the top.
  Vector2 at{e.x * screen.x, screen.y - e.y * screen.y};
  auto held = std::find_if(fingers_.begin(), fingers_.end(),
                           [&](const Finger& f) { return f.touch == e.touchId && f.finger == e.fingerId; });
  if (e.type == SDL_FINGERDOWN) {
    if (overlay_ && overlay_->HandlePointer(at, true, screen)) {
      CancelFingers();
      return;
    }
    if (held != fingers_.end()) return;  // a second down of a finger already down
    fingers_.push_back({e.touchId, e.fingerId, nextFinger_++});
    Input::state().FeedTouch(fingers_.back().id, TouchPhase::Down, at);
    return;
  }
  if (held == fingers_.end()) {
    // A finger the game never got (the advert took it) ends on the advert.
    if (e.type == SDL_FINGERUP && overlay_) overlay_->HandlePointer(at, false, screen);
    return;
  }
  if (e.type == SDL_FINGERMOTION) {
    Input::state().FeedTouch(held->id, TouchPhase::Move, at);
    return;
  }
  Input::state().FeedTouch(held->id, TouchPhase::Up, at);
  fingers_.erase(held);
}

void WindowInput::CancelFingers() {
  for (const Finger& f : fingers_) Input::state().FeedTouch(f.id, TouchPhase::Cancel, {});
  fingers_.clear();
}

void WindowInput::OnKey(const SDL_KeyboardEvent& e) {
  if (e.repeat) return;  // the game reads held keys itself
  KeyCode key = KeyFromSdl(e.keysym.sym);
  // Unmapped keys stop here, before the overlay is asked.
  if (key == KeyCode::None) return;
  bool down = e.type == SDL_KEYDOWN;
  if (overlay_ && overlay_->HandleKey(key, down)) return;
  Input::state().FeedKey(key, down);
}

}  // namespace busway
