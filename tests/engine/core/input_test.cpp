#include <gtest/gtest.h>

#include "tests/support/fresh_process.h"

namespace busway {
namespace {

TEST(InputTest, ButtonEdgesLastOneFrameEvenForAQuickTap) {
  InputState in;
  in.FeedPointerButton(true);
  in.FeedPointerButton(false);  // pressed and released between two frames
  in.BeginFrame();
  EXPECT_TRUE(in.buttonDown());
  EXPECT_TRUE(in.button());
  EXPECT_FALSE(in.buttonUp());
  in.BeginFrame();
  EXPECT_FALSE(in.buttonDown());
  EXPECT_TRUE(in.buttonUp());
  EXPECT_FALSE(in.button());
  in.BeginFrame();
  EXPECT_FALSE(in.buttonUp());
}

TEST(InputTest, KeysAndPointerDelta) {
  InputState in;
  in.FeedPointerPosition({100, 50});
  in.FeedKey(KeyCode::Up, true);
  in.BeginFrame();
  EXPECT_TRUE(in.keyDown(KeyCode::Up));
  in.FeedPointerPosition({130, 50});
  in.BeginFrame();
  EXPECT_TRUE(in.key(KeyCode::Up));
  EXPECT_FALSE(in.keyDown(KeyCode::Up));
  EXPECT_FLOAT_EQ(in.pointerDelta().x, 30.0f);
  in.FeedKey(KeyCode::Up, false);
  in.BeginFrame();
  EXPECT_TRUE(in.keyUp(KeyCode::Up));
}

TEST(InputTest, KeyNames) {
  EXPECT_EQ(ParseKeyCode("up"), KeyCode::Up);
  EXPECT_EQ(ParseKeyCode("Space"), KeyCode::Space);
  EXPECT_EQ(ParseKeyCode("ESCAPE"), KeyCode::Escape);
  EXPECT_EQ(ParseKeyCode("7"), KeyCode::Alpha7);
  EXPECT_EQ(ParseKeyCode("Banana"), std::nullopt);
}

}  // namespace
}  // namespace busway
