/*
 * Looks up interface objects by name, works out whether a press would land on them, and feeds
 * pointer or touch input while the caller's runFrames advances the game. Click, Hold and TouchDown
 * share one path: FindControl picks the object, CheckReachable gives the reason a press would
 * fail, and after the input is fed the UiSystem is asked whether the press arrived. Drag skips the
 * lookup and works on bare screen points. Fed input is acted on only when a frame runs, so the
 * order of feeds and runFrames calls matters throughout.
 */
#include "engine/ui/ui_driver.h"

#include <cmath>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace busway {
namespace {

// Must equal the frame length that runFrames uses, because Hold and Drag turn seconds into frame
// counts with it.
constexpr double kFrameSeconds = 1.0 / 60.0;

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

std::string PointText(Vector2 p) {
  return "(" + std::to_string(std::lround(p.x)) + ", " + std::to_string(std::lround(p.y)) + ")";
}

// Every object of that name in the loaded scenes, active ones only unless asked.
void Collect(GameObject* o, std::string_view name, bool includeInactive, std::vector<GameObject*>& out) {
  // Returning here leaves out the whole subtree, so a child whose own flag is on is still not
  // found under an inactive parent.
  if (!includeInactive && !o->activeSelf()) return;
  if (o->name() == name) out.push_back(o);
  for (auto& child : o->children()) Collect(child.get(), name, includeInactive, out);
}

std::vector<GameObject*> Named(std::string_view name, bool includeInactive) {
  std::vector<GameObject*> found;
  World::Get().ForEachLoadedRoot([&](GameObject* root) { Collect(root, name, includeInactive, found); });
  return found;
}

// Searches again with inactive objects included, to tell a switched-off object from a name that
// does not exist. Call it only after the active search came back empty.
std::string NotFound(std::string_view name) {
  if (!Named(name, true).empty()) return Quoted(name) + " is not active (it or one of its parents is switched off)";
  return "no object is named " + Quoted(name);
}

// On success the button is left down and the caller must release it; on failure it is released
// here. The control must have a RectTransform, which CheckReachable has confirmed by then.
std::string Press(GameObject* control, const UiDriver::RunFrames& runFrames) {
  // Id and name are copied before the frame runs, since a handler may destroy the control during
  // it.
  uint64_t id = control->instanceId();
  std::string name = control->name();
  InputState& in = World::Get().input();
  in.FeedPointerPosition(control->GetComponent<RectTransform>()->screenRect().center());
  in.FeedPointerButton(true);
  runFrames(1);
  UiSystem* ui = UiSystem::Find();
  if (ui && ui->lastPressedId() == id) return {};
  // Something changed the interface before the input step of that frame.
  in.FeedPointerButton(false);
  runFrames(1);
  return "the press at the centre of " + Quoted(name) + " did not reach it (the interface changed first)";
}

}  // namespace

GameObject* UiDriver::FindControl(std::string_view name, std::string& whyNot) {
  std::vector<GameObject*> active = Named(name, false);
  if (active.empty()) {
    whyNot = NotFound(name);
    return nullptr;
  }
  GameObject* control = nullptr;
  int controls = 0;
  for (GameObject* o : active) {
    // Only objects with a pointer handler count, so a plain picture or label sharing the name does
    // not make it ambiguous.
    if (UiSystem::HasPointerHandler(o) && ++controls == 1) control = o;
  }
  if (controls > 1) {
    whyNot = std::to_string(controls) + " active controls are named " + Quoted(name) + "; cannot tell which to press";
    return nullptr;
  }
  // With no handler on any match, the first one is still returned, so that CheckReachable can say
  // what it lacks.
  return control ? control : active.front();
}

std::string UiDriver::CheckReachable(GameObject* control, bool needsInteractable) {
  const std::string name = Quoted(control->name());
  auto* rt = control->GetComponent<RectTransform>();
  if (!rt) return name + " is not an interface element (it has no RectTransform)";
  if (!UiSystem::HasPointerHandler(control)) return name + " has no enabled button or pointer handler to press";
  // Applies to buttons only; a control with some other pointer handler goes straight on to the
  // position checks.
  if (auto* button = control->GetComponent<Button>(); button && needsInteractable) {
    if (!button->interactable()) return name + " is not interactable";
    if (const CanvasGroup* g = CanvasGroup::BlockingInteraction(control)) {
      return name + " is not interactable: the canvas group on " + Quoted(g->gameObject()->name()) +
             " turns interaction off";
    }
  }
  UiSystem* ui = UiSystem::Find();
  if (!ui || !Canvas::Of(control)) return name + " is on no active canvas, so no pointer reaches it";
  Vector2 centre = rt->screenRect().center();
  Rect screen(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  if (!screen.Contains(centre)) return "the centre of " + name + " " + PointText(centre) + " is off the screen";
  // The same Raycast and HandlerObject calls decide a real press in UiSystem::PressAt, so this
  // answer matches what a press at this point would reach now.
  Graphic* hit = ui->Raycast(centre);
  if (!hit) {
    return "nothing takes the pointer at the centre of " + name + " " + PointText(centre) +
           " (no raycast target there, or a canvas group lets hits through)";
  }
  // The graphic hit may be a child, such as a button's caption, so the comparison is with the
  // nearest object at or above it that has a handler.
  GameObject* receiver = UiSystem::HandlerObject(hit->gameObject());
  if (receiver == control) return {};
  std::string cover = Quoted(hit->gameObject()->name());
  if (receiver && receiver != hit->gameObject()) cover += " (part of " + Quoted(receiver->name()) + ")";
  return name + " is covered by " + cover + " at its centre " + PointText(centre);
}

std::string UiDriver::Click(std::string_view name, const RunFrames& runFrames) {
  std::string whyNot;
  GameObject* control = FindControl(name, whyNot);
  if (!control) return whyNot;
  if (std::string err = CheckReachable(control, true); !err.empty()) return err;
  if (std::string err = Press(control, runFrames); !err.empty()) return err;
  World::Get().input().FeedPointerButton(false);
  runFrames(1);
  return {};
}

std::string UiDriver::Hold(std::string_view name, double seconds, const RunFrames& runFrames) {
  // The negated comparison also turns away NaN, for which every ordered comparison is false;
  // isfinite then stops infinity, which has no frame count.
  if (!(seconds >= 0.0) || !std::isfinite(seconds)) return "hold " + Quoted(name) + " needs a duration of 0 s or more";
  std::string whyNot;
  GameObject* control = FindControl(name, whyNot);
  if (!control) return whyNot;
  if (std::string err = CheckReachable(control, true); !err.empty()) return err;
  // The frame of the press counts towards the hold.
  int frames = std::max(1, static_cast<int>(std::ceil(seconds / kFrameSeconds - 1e-6)));
  // For 0.5 s the count is 30, and the small amount subtracted keeps a rounding error from making
  // it 31. Press runs the first of these frames and the next line the other 29; the release then
  // takes one more.
  if (std::string err = Press(control, runFrames); !err.empty()) return err;
  if (frames > 1) runFrames(frames - 1);
  World::Get().input().FeedPointerButton(false);
  runFrames(1);
  return {};
}

namespace {
// The result points at an entry of the input state, so use it before running another frame.
const Pointer* HeldFinger(int finger) {
  for (const Pointer& p : World::Get().input().pointers()) {
    if (p.id == finger && p.held) return &p;
  }
  return nullptr;
}
}  // namespace

std::string UiDriver::TouchDown(int finger, std::string_view name, const RunFrames& runFrames) {
  if (finger < 1) return "fingers are numbered from 1";
  if (HeldFinger(finger)) return "finger " + std::to_string(finger) + " is already down";
  std::string whyNot;
  GameObject* control = FindControl(name, whyNot);
  if (!control) return whyNot;
  if (std::string err = CheckReachable(control, true); !err.empty()) return err;
  uint64_t id = control->instanceId();
  InputState& in = World::Get().input();
  in.FeedTouch(finger, TouchPhase::Down, control->GetComponent<RectTransform>()->screenRect().center());
  runFrames(1);
  UiSystem* ui = UiSystem::Find();
  // Asks for this finger's own press, because lastPressedId is shared by all pointers and another
  // finger may have set it in the same frame.
  GameObject* pressed = ui ? ui->pressed(finger) : nullptr;
  if (pressed && pressed->instanceId() == id) return {};
  // Cancelled rather than lifted, so whatever the finger did press gets its pointer-up but no
  // click.
  in.FeedTouch(finger, TouchPhase::Cancel, {});
  runFrames(1);
  return "finger " + std::to_string(finger) + " at the centre of " + Quoted(name) +
         " did not reach it (the interface changed first)";
}

std::string UiDriver::TouchUp(int finger, const RunFrames& runFrames) {
  const Pointer* p = HeldFinger(finger);
  if (!p) return "finger " + std::to_string(finger) + " is not down";
  // Lifted where the finger was last seen, so the click still depends on the control being under
  // that point.
  World::Get().input().FeedTouch(finger, TouchPhase::Up, p->position);
  runFrames(1);
  return {};
}

// Uses the same lookup as Click, so two active controls of one name give nullopt here as well.
std::optional<bool> UiDriver::Interactable(std::string_view name, std::string* whyNot) {
  std::string why;
  GameObject* control = FindControl(name, why);
  Button* button = control ? control->GetComponent<Button>() : nullptr;
  if (button) return button->IsInteractable();
  if (whyNot) *whyNot = control ? Quoted(name) + " has no button" : why;
  return std::nullopt;
}

std::optional<std::string> UiDriver::SpriteOf(std::string_view name, std::string* whyNot) {
  for (GameObject* o : Named(name, false)) {
    // The first object with an image settles the answer, even if that image has no sprite.
    if (Image* image = o->GetComponent<Image>()) return image->sprite() ? image->sprite()->name() : std::string();
  }
  if (whyNot) *whyNot = Named(name, false).empty() ? NotFound(name) : Quoted(name) + " has no image";
  return std::nullopt;
}

std::string UiDriver::Drag(Vector2 from, Vector2 to, double seconds, const RunFrames& runFrames) {
  if (!(seconds >= 0.0) || !std::isfinite(seconds)) return "a drag needs a duration of 0 s or more";
  for (float v : {from.x, from.y, to.x, to.y}) {
    if (!std::isfinite(v)) return "a drag needs finite screen points";
  }
  // At least one step, so a drag of 0 s jumps to the end in a single move. A drag of 0.1 s makes 6
  // moves and takes 8 frames with the press and the release.
  int steps = std::max(1, static_cast<int>(std::ceil(seconds / kFrameSeconds - 1e-6)));
  InputState& in = World::Get().input();
  in.FeedPointerPosition(from);
  in.FeedPointerButton(true);
  runFrames(1);
  for (int i = 1; i <= steps; ++i) {
    // Counting from 1 makes the last t exactly 1, so the pointer arrives at the end point before
    // the button is released.
    float t = static_cast<float>(i) / static_cast<float>(steps);
    in.FeedPointerPosition({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    runFrames(1);
  }
  in.FeedPointerButton(false);
  runFrames(1);
  return {};
}

std::optional<std::string> UiDriver::TextOf(std::string_view name, std::string* whyNot) {
  std::vector<GameObject*> active = Named(name, false);
  for (GameObject* o : active) {
    Text* text = o->GetComponent<Text>();
    // A missing or disabled text falls back to the search through the children; if that finds
    // nothing, the next active object of the same name is tried.
    if (!text || !text->enabled()) text = o->GetComponentInChildren<Text>();
    if (text) return text->text();
  }
  if (whyNot) *whyNot = active.empty() ? NotFound(name) : Quoted(name) + " has no text widget";
  return std::nullopt;
}

}  // namespace busway
