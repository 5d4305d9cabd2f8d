#pragma once
// A loaded scene with one canvas and helpers to lay out boxes and buttons on it.

#include <map>
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "tests/support/fresh_process.h"

namespace busway::testing {

// Writes "<object>:<event>" for every pointer event it gets.
struct PointerJournal : Component, PointerHandler {
  std::vector<std::string>* out = nullptr;
  bool held = false;
  void Note(const char* what) {
    if (out) out->push_back(gameObject()->name() + ":" + what);
  }
  void OnPointerDown(const PointerEventData&) override { held = true, Note("down"); }
  void OnPointerUp(const PointerEventData&) override { held = false, Note("up"); }
  void OnPointerClick(const PointerEventData&) override { Note("click"); }
  void OnDrag(const PointerEventData&) override { Note("drag"); }
};

class UiTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    EmptyScene();
    canvas = Canvas::Create("Canvas");
  }

 public:  // table-driven cases build their scene through these

  // A box of `size` whose centre sits `pos` canvas units from its parent's centre.
  RectTransform* Box(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size) {
    RectTransform* rt = RectTransform::Create(name, parent ? parent : canvas->gameObject());
    rt->set_anchoredPosition(pos);
    rt->set_sizeDelta(size);
    rt->gameObject()->AddComponent<Image>();
    return rt;
  }
  Button* MakeButton(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size = {200, 100}) {
    auto* button = Box(name, parent, pos, size)->gameObject()->AddComponent<Button>();
    button->onClick.AddListener([this, name] { ++clicks[name]; });
    return button;
  }
  // Canvas units from the canvas centre to screen pixels, at the reference screen size.
  static Vector2 At(Vector2 pos) { return Vector2{960, 540} + pos; }
  void Tap(Vector2 screen) {
    World::Get().input().FeedPointerPosition(screen);
    World::Get().input().FeedPointerButton(true);
    World::Get().input().FeedPointerButton(false);
    Frames(2);  // the release waits a frame behind the press
  }
  UiDriver::RunFrames Runner() {
    return [this](int n) { Frames(n); };
  }

  Canvas* canvas = nullptr;
  std::map<std::string, int> clicks;
};

}  // namespace busway::testing
