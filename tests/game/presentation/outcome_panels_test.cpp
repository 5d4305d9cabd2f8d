#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/game/gameplay/gameplay_fixture.h"

namespace busway {
namespace {

using testing::GameplayTest;

// The complete and fail panels rise from below the screen while the game is
// held paused under them, and stand in place exactly 60 frames after opening.
TEST_F(GameplayTest, TheOutcomePanelsSlideInOverASecondOfRealTime) {
  struct Outcome {
    const char* panel;
    std::function<void()> end;
  } outcomes[] = {{"LevelComplete", [this] { Finish(); }}, {"LevelFail", [] { Controller().GameFail(); }}};
  for (const Outcome& o : outcomes) {
    SCOPED_TRACE(o.panel);
    Play();
    RunFor(2.1);
    o.end();
    int waited = 0;
    while (!Active(o.panel) && waited++ < 600) Frames(1);
    ASSERT_TRUE(Active(o.panel));
    auto* rect = Named(o.panel)->GetComponent<RectTransform>();
    EXPECT_EQ(rect->anchoredPosition().y, -1200.0f);
    EXPECT_LT(Time::timeScale(), 0.001) << "the game is held while the panel is up";
    Frames(30);
    EXPECT_GT(rect->anchoredPosition().y, -1200.0f);
    Frames(29);
    EXPECT_LT(rect->anchoredPosition().y, 0.0f);
    Frames(1);
    EXPECT_EQ(rect->anchoredPosition().y, 0.0f);
  }
}

}  // namespace
}  // namespace busway
