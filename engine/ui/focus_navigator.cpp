/*
 * Turns key and controller presses into a focus that moves among the buttons a tap could hit at
 * that moment. Moves and presses work from the live canvases, so no list has to be kept in step
 * with the interface; what lasts between frames is the focused object and whether it is shown.
 * Move, Step and Press go through Show first, which keeps a focus still in reach or picks a new
 * one, while Back presses its marked button without moving the focus. They share one scratch list,
 * so each Gather overwrites the last.
 */
#include "engine/ui/focus_navigator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"
#include "engine/core/input.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace busway {
namespace {

// Rows closer than this (screen pixels) read as one row.
constexpr float kRowTolerance = 12.0f;
// A control well off to the side counts as further away than one straight ahead.
constexpr float kSidewaysWeight = 2.0f;

Vector2 Centre(const Button* b) {
  auto* rt = b->GetComponent<RectTransform>();
  return rt ? rt->screenRect().center() : Vector2{};
}

void CollectButtons(GameObject* object, std::vector<Button*>& out) {
  // The object's own flag is enough: the walk starts at an active canvas and never goes below an
  // inactive object.
  if (!object->activeSelf()) return;
  for (auto& c : object->components()) {
    if (auto* b = dynamic_cast<Button*>(c.get())) out.push_back(b);
  }
  for (auto& child : object->children()) CollectButtons(child.get(), out);
}

}  // namespace

void FocusNavigator::OnEnable() { active_.reset(this); }

void FocusNavigator::OnDisable() {
  // Clears the slot only if this navigator still holds it, so disabling an older one leaves its
  // successor at work.
  if (active_.get() == this) active_.reset();
}

bool FocusNavigator::IsReachable(const Button* button) {
  if (!button || !button->IsInteractable()) return false;
  auto* rt = button->GetComponent<RectTransform>();
  UiSystem* ui = UiSystem::Find();
  if (!rt || !ui) return false;
  Vector2 centre = rt->screenRect().center();
  if (centre.x < 0 || centre.y < 0 || centre.x > Screen::width() || centre.y > Screen::height()) return false;
  Graphic* hit = ui->Raycast(centre);
  // Comparing handler objects lets a hit on the button's own caption count, while a dialog drawn
  // over the centre makes the button unreachable.
  return hit && UiSystem::HandlerObject(hit->gameObject()) == button->gameObject();
}

void FocusNavigator::Reachable(std::vector<Button*>& out) {
  out.clear();
  UiSystem* ui = UiSystem::Find();
  if (!ui) return;
  for (const Ref<Canvas>& c : ui->canvases()) {
    // Nested canvases are skipped because the walk from their root already collects their buttons;
    // otherwise those would be listed twice.
    if (c && c->isActiveAndEnabled() && c->isRootCanvas()) CollectButtons(c->gameObject(), out);
  }
  std::erase_if(out, [](const Button* b) { return !IsReachable(b); });
}

bool FocusNavigator::Ignored(const Button* button) const {
  const GameObject* root = ignore.get();
  return root && button->transform()->IsChildOf(root->transform());
}

void FocusNavigator::Gather(std::vector<Button*>& out) const {
  Reachable(out);
  if (ignore) std::erase_if(out, [this](const Button* b) { return Ignored(b); });
}

// Top down, then rows of nearly equal height left to right. Two plain sorts
// (a tolerance inside one comparison would not be a strict ordering).
void FocusNavigator::SortReadingOrder(std::vector<Button*>& buttons) {
  std::sort(buttons.begin(), buttons.end(),
            [](const Button* a, const Button* b) { return Centre(a).y > Centre(b).y; });  // y grows upward
  for (auto row = buttons.begin(); row != buttons.end();) {
    float top = Centre(*row).y;
    // The tolerance is measured from the row's highest control, so rows do not chain: heights 500,
    // 489 and 487 make two rows, as 489 is 11 below the top and 487 is 13 below.
    auto end = std::find_if(row, buttons.end(), [top](const Button* b) { return top - Centre(b).y > kRowTolerance; });
    std::sort(row, end, [](const Button* a, const Button* b) { return Centre(a).x < Centre(b).x; });
    row = end;
  }
}

Button* FocusNavigator::Current() const {
  GameObject* o = focused_.get();
  Button* b = o ? o->GetComponent<Button>() : nullptr;
  if (b && Ignored(b)) return nullptr;
  return IsReachable(b) ? b : nullptr;
}

Button* FocusNavigator::Show() {
  if (Button* b = Current()) {
    visible_ = true;
    return b;
  }
  Gather(scratch_);
  SortReadingOrder(scratch_);
  Button* first = scratch_.empty() ? nullptr : scratch_.front();
  for (Button* b : scratch_) {
    if (b->GetComponent<KeyboardFirst>()) {
      first = b;
      break;
    }
  }
  focused_.reset(first ? first->gameObject() : nullptr);
  // A key pressed with nothing to focus shows nothing: the next control to
  // come up is shown by the next key, not moved away from.
  visible_ = first != nullptr;
  return first;
}

bool FocusNavigator::Move(Vector2 direction) {
  // Has to be read before Show, which sets visible_ and may replace the focus.
  bool wasShown = visible_ && Current();
  Button* from = Show();
  if (!from) return false;
  if (!wasShown) return true;  // the first key only shows where the focus is
  Vector2 origin = Centre(from);
  float length = direction.magnitude();
  if (!(length > 0)) return true;
  Vector2 dir = direction / length;
  // Gathered again because Show leaves the list untouched when it keeps the current focus.
  Gather(scratch_);
  Button* best = nullptr;
  float bestScore = 0;
  for (Button* b : scratch_) {
    if (b == from) continue;
    Vector2 d = Centre(b) - origin;
    float ahead = d.x * dir.x + d.y * dir.y;
    // Drops controls behind the focus or level with it, less than a pixel ahead.
    if (ahead < 1.0f) continue;
    float sideways = std::fabs(d.x * dir.y - d.y * dir.x);
    // Moving right, a control 100 ahead and 40 aside scores 180 and loses to one 150 straight
    // ahead, which scores 150.
    float score = ahead + kSidewaysWeight * sideways;
    if (!best || score < bestScore) {
      best = b;
      bestScore = score;
    }
  }
  if (best) focused_.reset(best->gameObject());
  return true;
}

bool FocusNavigator::Step(int delta) {
  bool wasShown = visible_ && Current();
  Button* from = Show();
  if (!from) return false;
  if (!wasShown) return true;
  Gather(scratch_);
  SortReadingOrder(scratch_);
  auto it = std::find(scratch_.begin(), scratch_.end(), from);
  int n = static_cast<int>(scratch_.size());
  int at = it == scratch_.end() ? 0 : static_cast<int>(it - scratch_.begin());
  // The remainder can be negative, so n is added before the second one: from 0 by -1 among 5 gives
  // -1, then 4.
  int next = ((at + delta) % n + n) % n;
  focused_.reset(scratch_[static_cast<size_t>(next)]->gameObject());
  return true;
}

bool FocusNavigator::Press() {
  Button* b = Show();
  return b && b->Click();
}

bool FocusNavigator::Back() {
  Gather(scratch_);
  // The list is left in draw order, so walking it backwards finds the topmost marked control
  // first.
  for (size_t i = scratch_.size(); i-- > 0;) {
    if (scratch_[i]->GetComponent<KeyboardBack>()) {
      visible_ = true;
      return scratch_[i]->Click();
    }
  }
  return false;
}

void FocusNavigator::Update() {
  if (active_.get() != this) return;
  // Hiding comes before the keys, so a key pressed in the same frame can show the focus again. The
  // chain below runs at most one action a frame.
  if (Input::GetMouseButtonDown(0)) Hide();
  auto down = [](KeyCode key, PadButton pad) { return Input::GetKeyDown(key) || Input::GetPadButtonDown(pad); };
  if (down(KeyCode::Up, PadButton::DpadUp)) Move({0, 1});
  else if (down(KeyCode::Down, PadButton::DpadDown)) Move({0, -1});
  else if (down(KeyCode::Left, PadButton::DpadLeft)) Move({-1, 0});
  else if (down(KeyCode::Right, PadButton::DpadRight)) Move({1, 0});
  else if (Input::GetKeyDown(KeyCode::Tab)) {
    Step(Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift) ? -1 : 1);
  } else if (down(KeyCode::Return, PadButton::A)) {
    Press();
  } else if (down(KeyCode::Escape, PadButton::B)) {
    Back();
  } else if (visible_ && !Current()) {
    Show();  // the panel changed under the focus
  }
}

}  // namespace busway
