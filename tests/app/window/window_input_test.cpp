// The window's touch events as the game gets them: every finger a pointer of
// its own, the mouse events SDL makes up from a finger dropped (a tap is one
// press, not two), and fingers let go when the window loses the screen.

#include <gtest/gtest.h>

#include "app/window/sdl_window.h"
#include "app/window/window_input.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {

class WindowInputTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::string error;
    window_ = SdlWindow::Open("Busway input", {800, 600}, error);
    ASSERT_TRUE(window_) << error;
    input_ = std::make_unique<WindowInput>(*window_, nullptr);
    input_->Poll();  // the window's own opening events
    Input::state().BeginFrame();
  }
  void TearDown() override {
    input_.reset();
    window_.reset();
    EngineTest::TearDown();
  }
  void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.tfinger.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
  void MouseFromTouch(Uint32 type) {
    SDL_Event e{};
    e.button.type = type;
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 200;
    e.button.y = 300;
    SDL_PushEvent(&e);
  }
  // Hands the pending events to the game and runs its input step.
  void Step() {
    input_->Poll();
    Input::state().BeginFrame();
  }
  std::vector<int> HeldFingers() const {
    std::vector<int> held;
    for (const Pointer& p : Input::state().pointers()) {
      if (p.id != Pointer::kMouse && p.held) held.push_back(p.id);
    }
    return held;
  }

  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<WindowInput> input_;
};

TEST_F(WindowInputTest, FingersArePointersAndTheMouseMadeUpFromThemIsDropped) {
  WindowSize size = window_->drawableSize();
  Finger(SDL_FINGERDOWN, 1001, 0.25f, 0.5f);
  MouseFromTouch(SDL_MOUSEBUTTONDOWN);
  Finger(SDL_FINGERDOWN, 1002, 0.75f, 0.9f);
  Step();
  EXPECT_EQ(HeldFingers(), (std::vector<int>{1, 2}));
  EXPECT_FALSE(Input::state().pointers().front().held) << "the mouse SDL made up from the first finger";
  const Pointer& second = Input::state().pointers()[2];
  EXPECT_FLOAT_EQ(second.position.x, 0.75f * static_cast<float>(size.width));
  EXPECT_FLOAT_EQ(second.position.y, 0.1f * static_cast<float>(size.height)) << "counted from the bottom";

  Finger(SDL_FINGERUP, 1001, 0.25f, 0.5f);
  MouseFromTouch(SDL_MOUSEBUTTONUP);
  Step();
  EXPECT_EQ(HeldFingers(), (std::vector<int>{2}));
  Finger(SDL_FINGERDOWN, 1001, 0.3f, 0.5f);  // the same finger again is a new touch
  Step();
  EXPECT_EQ(HeldFingers(), (std::vector<int>{2, 3}));
}

TEST_F(WindowInputTest, LosingTheFocusCancelsEveryFinger) {
  Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
  Step();
  SDL_Event e{};
  e.window.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
  Step();
  ASSERT_EQ(Input::state().pointers().size(), 2u);
  EXPECT_TRUE(Input::state().pointers()[1].cancelled);
  Finger(SDL_FINGERUP, 5, 0.5f, 0.5f);  // the up that came late changes nothing
  Step();
  EXPECT_TRUE(HeldFingers().empty());
}

}  // namespace
}  // namespace busway
