// What a browser test that drives with real touches reads back (called with
// Module.ccall), so it can tell what the game made of the fingers:
// busway_placement(NAME, OTHER): where the active object NAME stands against
//   OTHER's facing on the ground, as the script runner's expect-ahead and
//   expect-right-of measure it: JSON {"ahead": m, "right": m}, or {"error": why}.
// busway_held(NAME): whether the driving pad NAME is held now: JSON
//   {"held": true|false}, or {"error": why}.

#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/vehicle/control_button.h"

namespace {

busway::GameObject* ActiveNamed(const std::string& name) {
  busway::GameObject* found = nullptr;
  busway::World::Get().ForEachLoadedRoot([&](busway::GameObject* root) {
    for (busway::Transform* t : root->GetComponentsInChildren<busway::Transform>()) {
      if (!found && t->gameObject()->name() == name) found = t->gameObject();
    }
  });
  return found;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* busway_placement(const char* name, const char* other) {
  using namespace busway;
  static std::string answer;  // read by the caller before the next call
  nlohmann::json out;
  GameObject* o = ActiveNamed(name);
  GameObject* from = ActiveNamed(other);
  if (!o || !from) {
    out["error"] = std::string("no active object named ") + (o ? other : name);
  } else {
    Vector3 offset = o->transform()->position() - from->transform()->position();
    Vector3 forward = from->transform()->forward(), right = from->transform()->right();
    out = {{"ahead", forward.x * offset.x + forward.z * offset.z}, {"right", right.x * offset.x + right.z * offset.z}};
  }
  answer = out.dump();
  return answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* busway_held(const char* name) {
  using namespace busway;
  static std::string answer;  // read by the caller before the next call
  nlohmann::json out;
  GameObject* o = ActiveNamed(name);
  auto* pad = o ? o->GetComponent<ControlButton>() : nullptr;
  if (pad) {
    out["held"] = pad->pressed();
  } else {
    out["error"] = std::string(o ? "no driving pad on " : "no active object named ") + name;
  }
  answer = out.dump();
  return answer.c_str();
}
