// window.buswayControlRect(NAME) in the page (busway.html wraps this): where
// the one active control of that name is on the screen, so a browser test
// presses what the game shows rather than a place fixed for one canvas size.
// The answer is JSON: the control's rectangle in the game's screen pixels
// (origin at the bottom left, as the interface lays out) with the screen's
// size, or {"error": why} while a tap would not reach it (none of that name,
// not interactable yet, covered by a dialog), in the script runner's words.

#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_driver.h"

extern "C" EMSCRIPTEN_KEEPALIVE const char* busway_control_rect(const char* name) {
  using namespace busway;
  // Read by the caller before the next call; the page has one thread calling.
  static std::string answer;
  nlohmann::json out;
  std::string why;
  GameObject* control = UiDriver::FindControl(name, why);
  if (control && why.empty()) why = UiDriver::CheckReachable(control, true);
  if (!why.empty()) {
    out["error"] = why;
  } else {
    Rect r = control->GetComponent<RectTransform>()->screenRect();
    out = {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height},
           {"screenWidth", Screen::width()}, {"screenHeight", Screen::height()}};
  }
  answer = out.dump();
  return answer.c_str();
}
