/*
 * Checks the translation of SDL controller buttons, axes and raw axis readings into the game's own
 * values, by picked examples and then by comparing names across the whole range.
 */
#include <gtest/gtest.h>

#include "app/window/pad_map.h"

namespace busway {
namespace {

TEST(PadMap, SdlButtonsAndAxesReachTheGameUnderTheirOwnNames) {
  EXPECT_EQ(PadButtonFromSdl(SDL_CONTROLLER_BUTTON_B), PadButton::B);
  EXPECT_EQ(PadButtonFromSdl(SDL_CONTROLLER_BUTTON_DPAD_UP), PadButton::DpadUp);
  EXPECT_EQ(PadButtonFromSdl(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), PadButton::LeftShoulder);
  // Count doubles as the answer for a button the game has no value for.
  EXPECT_EQ(PadButtonFromSdl(SDL_CONTROLLER_BUTTON_TOUCHPAD), PadButton::Count) << "read by nothing";
  EXPECT_EQ(PadAxisFromSdl(SDL_CONTROLLER_AXIS_TRIGGERLEFT), PadAxis::TriggerLeft);
  EXPECT_EQ(PadAxisFromSdl(SDL_CONTROLLER_AXIS_MAX), PadAxis::Count);
  // The game's names are SDL's own.
  for (int b = 0; b < static_cast<int>(PadButton::Count); ++b) {
    // The loop index serves as SDL's number, so each one below Count must have an SDL name that
    // parses to the mapped button.
    const char* sdl = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b));
    ASSERT_NE(sdl, nullptr);
    EXPECT_EQ(ParsePadButton(sdl), PadButtonFromSdl(static_cast<Uint8>(b))) << sdl;
  }
  for (int a = 0; a < static_cast<int>(PadAxis::Count); ++a) {
    const char* sdl = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(a));
    ASSERT_NE(sdl, nullptr);
    EXPECT_EQ(ParsePadAxis(sdl), PadAxisFromSdl(static_cast<Uint8>(a))) << sdl;
  }
}

TEST(PadMap, AxisValuesSpanMinusOneToOne) {
  EXPECT_FLOAT_EQ(PadAxisValue(-32768), -1.0f);
  EXPECT_FLOAT_EQ(PadAxisValue(32767), 1.0f);
  EXPECT_FLOAT_EQ(PadAxisValue(0), 0.0f);
  // Dividing by 32767 gives about 0.500015, hence the tolerance.
  EXPECT_NEAR(PadAxisValue(16384), 0.5f, 1e-4f);
}

}  // namespace
}  // namespace busway
