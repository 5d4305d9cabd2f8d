#pragma once
// Turns the window's events into what the game reads: the pointer (button 0,
// position in pixels from the bottom left), the fingers of a touch screen,
// keys, the screen size, pause and resume, and the request to quit. While an
// advert is up, the overlay takes presses and keys first.
//
// Each finger is a pointer of its own, numbered from 1 while it is down; the
// mouse events SDL makes up from the first finger are dropped, so a tap is
// not pressed twice. A finger the window loses track of (the focus went, an
// advert took the screen) is cancelled: it lets go and clicks nothing.
//
// Losing the focus pauses the game, as a phone app is paused when it leaves
// the screen; minimising also tells the ad network the app went to the
// background, which is what app-open adverts wait for.
//
// Game controllers come and go while the game runs: each one plugged in is
// opened, and one pulled out lets go of every button and axis it held, so a
// trigger held at the moment of unplugging does not drive on.

#include <SDL2/SDL.h>

#include <vector>

namespace busway {

class AdOverlay;
class SdlWindow;

class WindowInput {
 public:
  WindowInput(const SdlWindow& window, AdOverlay* overlay);
  ~WindowInput();
  WindowInput(const WindowInput&) = delete;
  WindowInput& operator=(const WindowInput&) = delete;

  // Handles every pending event. False once the player closed the window.
  bool Poll();
  bool minimised() const { return minimised_; }

 private:
  void OnWindowEvent(const SDL_WindowEvent& e);
  void OnPointer(int x, int y, bool* down);
  void OnFinger(const SDL_TouchFingerEvent& e);
  void CancelFingers();
  void OnKey(const SDL_KeyboardEvent& e);
  void OnPadAdded(int deviceIndex);
  void OnPadRemoved(SDL_JoystickID id);
  void OnPadButton(const SDL_ControllerButtonEvent& e);
  void UpdatePause();

  const SdlWindow& window_;
  AdOverlay* overlay_;
  bool focused_ = true, minimised_ = false, paused_ = false;
  bool gameButtonDown_ = false;
  bool padsStarted_ = false;
  std::vector<SDL_GameController*> pads_;
  struct Finger {
    SDL_TouchID touch;
    SDL_FingerID finger;
    int id;  // as the game knows it
  };
  std::vector<Finger> fingers_;
  int nextFinger_ = 1;
};

}  // namespace busway
