/*
 * Checks how actions get their keys: defaults, rebinding with a swap, reading stored names back,
 * and pad buttons with a held modifier. The bindings in use are shared by the whole process, while
 * the chosen ones are kept in PlayerPrefs under "Key." and the action's name.
 * ResetDefaultsUnstored changes only the bindings in use, Load replaces them from the store, and
 * ResetDefaults puts back both.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/preferences.h"
#include "game/state/key_bindings.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {

using A = GameAction;

class KeyBindingsTest : public testing::EngineTest {
 protected:
  // The bindings are static, so without this a key rebound by one test could still be in force in
  // the next.
  void SetUp() override {
    EngineTest::SetUp();
    KeyBindings::ResetDefaultsUnstored();
  }
};

TEST_F(KeyBindingsTest, DefaultsGiveEveryActionAKeyOfItsOwnWithArrowsAndWasd) {
  std::set<KeyCode> keys;
  for (const ActionInfo& info : KeyBindings::Table()) {
    EXPECT_TRUE(KeyBindings::Bindable(info.defaultKey)) << info.name;
    // Inserting into a set reports false for a key already there, which exposes two actions with
    // the same default.
    EXPECT_TRUE(keys.insert(info.defaultKey).second) << info.name << " shares its default key";
  }
  struct Case {
    A action;
    KeyCode key;
  } cases[] = {{A::Gas, KeyCode::Up},    {A::AltGas, KeyCode::W},  {A::Brake, KeyCode::Down}, {A::AltBrake, KeyCode::S},
               {A::Left, KeyCode::Left}, {A::AltLeft, KeyCode::A}, {A::AltRight, KeyCode::D}, {A::Restart, KeyCode::R},
               {A::Camera, KeyCode::C},  {A::Lights, KeyCode::L},  {A::LeftIndicator, KeyCode::Q},
               {A::RightIndicator, KeyCode::E}, {A::Hazard, KeyCode::H}};
  for (const Case& c : cases) EXPECT_EQ(KeyBindings::KeyOf(c.action), c.key) << KeyBindings::Info(c.action).name;
}

TEST_F(KeyBindingsTest, RebindingStoresTheKeyAndSwapsWithTheActionThatHadIt) {
  ASSERT_TRUE(KeyBindings::Rebind(A::Camera, KeyCode::V));
  EXPECT_EQ(PlayerPrefs::GetString("Key.Camera"), "V");
  // The swap uses the camera's present key, not its default: the camera went from C to V above, so
  // the lights get V.
  ASSERT_TRUE(KeyBindings::Rebind(A::Camera, KeyCode::L));  // the lights' key
  EXPECT_EQ(KeyBindings::KeyOf(A::Camera), KeyCode::L);
  EXPECT_EQ(KeyBindings::KeyOf(A::Lights), KeyCode::V) << "the lights take the camera's old key";
  EXPECT_EQ(PlayerPrefs::GetString("Key.Lights"), "V");

  // A refused key returns false and leaves the earlier binding as it was.
  EXPECT_FALSE(KeyBindings::Rebind(A::Camera, KeyCode::Escape)) << "Escape pauses and cancels";
  EXPECT_FALSE(KeyBindings::Rebind(A::Camera, KeyCode::F11));
  EXPECT_EQ(KeyBindings::KeyOf(A::Camera), KeyCode::L);

  // Puts the bindings in use back without touching the store, so the keys checked after Load can
  // only have come from the stored names.
  KeyBindings::ResetDefaultsUnstored();
  KeyBindings::Load();  // as a relaunch reads them
  EXPECT_EQ(KeyBindings::KeyOf(A::Camera), KeyCode::L);
  EXPECT_EQ(KeyBindings::KeyOf(A::Lights), KeyCode::V);

  KeyBindings::ResetDefaults();
  EXPECT_EQ(KeyBindings::KeyOf(A::Camera), KeyCode::C);
  EXPECT_EQ(PlayerPrefs::GetString("Key.Lights"), "L");
}

TEST_F(KeyBindingsTest, UnusableStoredBindingsFallBackToTheDefaultWithALogLine) {
  // A null lights entry stores nothing, leaving the lights on their default L; a null log entry
  // means the load must raise no complaint. Names are read in either case, so "l" clashes with the
  // lights. In the last row the lights take C, which is no clash because the camera has moved to
  // V.
  struct Case {
    const char* camera;
    const char* lights;
    KeyCode wantCamera, wantLights;
    const char* logged;
  } cases[] = {
      {"Banana", nullptr, KeyCode::C, KeyCode::L, "\"Key.Camera\" names no key that can be bound (\"Banana\")"},
      {"escape", nullptr, KeyCode::C, KeyCode::L, "names no key that can be bound (\"escape\")"},
      {"", nullptr, KeyCode::C, KeyCode::L, "names no key"},
      {"H", nullptr, KeyCode::C, KeyCode::L, "Camera and Hazard share H; Camera is on C again"},
      {"V", "V", KeyCode::C, KeyCode::L, "Camera and Lights share V"},
      {"l", nullptr, KeyCode::C, KeyCode::L, "Camera and Lights share L; Camera is on C again"},
      {"v", "c", KeyCode::V, KeyCode::C, nullptr},  // a swap as the panel stores it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.camera);
    // The rows share one process, so the store, the log and the bindings are all cleared before
    // the next pair of names is written and loaded.
    PlayerPrefs::DeleteAll();
    log_->Clear();
    KeyBindings::ResetDefaultsUnstored();
    PlayerPrefs::SetString("Key.Camera", c.camera);
    if (c.lights) PlayerPrefs::SetString("Key.Lights", c.lights);
    KeyBindings::Load();
    EXPECT_EQ(KeyBindings::KeyOf(A::Camera), c.wantCamera);
    EXPECT_EQ(KeyBindings::KeyOf(A::Lights), c.wantLights);
    if (c.logged) {
      EXPECT_TRUE(Logged(c.logged));
    } else {
      EXPECT_FALSE(Logged("Controls:"));
    }
  }
}

TEST_F(KeyBindingsTest, PadButtonsOfTheSecondLayerNeedBackHeld) {
  Input::state().FeedPadButton(PadButton::X, true);
  Frames(1);
  EXPECT_TRUE(KeyBindings::Pressed(A::Lights));
  EXPECT_FALSE(KeyBindings::Pressed(A::ABS));
  // X is let go and Back is held for a frame before X goes down again, so the second press is a
  // new one made with Back already held. It then counts for ABS and no longer for the lights.
  Input::state().FeedPadButton(PadButton::X, false);
  Input::state().FeedPadButton(PadButton::Back, true);
  Frames(1);
  Input::state().FeedPadButton(PadButton::X, true);
  Frames(1);
  EXPECT_TRUE(KeyBindings::Pressed(A::ABS));
  EXPECT_FALSE(KeyBindings::Pressed(A::Lights));
  EXPECT_EQ(KeyBindings::PadName(A::ABS), "Back+X");
}

}  // namespace
}  // namespace busway
