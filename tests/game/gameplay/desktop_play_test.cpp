// A level as a desktop player has it: the engine heard working, Escape and
// the pause panel's Quit.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio.h"
#include "game/audio/volume_settings.h"
#include "game/gameplay/control_mode_buttons.h"
#include "game/gameplay/desktop_controls.h"
#include "game/gameplay/engine_sound.h"
#include "engine/render/camera.h"
#include "game/gameplay/cab_view.h"
#include "game/gameplay/dashboard_button.h"
#include "game/gameplay/player_sounds.h"
#include "game/state/key_bindings.h"
#include "tests/game/gameplay/gameplay_fixture.h"

namespace busway {
namespace {
using testing::GameplayTest;

class DesktopPlayTest : public GameplayTest {
 protected:
  // Plays the scene and waits until the loading cover has gone, so that controls can be reached.
  // Tests about the cover itself call Play instead.
  void Drive() {
    Play();
    RunFor(2.5);  // the loading cover
  }
  // Looked up afresh on each call, so it stays right after a scene is loaded again. The scene must
  // have been played first, as the result is dereferenced.
  AudioSource& Hum() { return *Named("EngineSound")->GetComponent<AudioSource>(); }
};

TEST_F(DesktopPlayTest, TheEngineSoundRisesWithTheRevsAndSwellsWithTheThrottle) {
  Drive();
  ASSERT_TRUE(Hum().isPlaying()) << "an idling engine is heard";
  // Idle values are kept as numbers, because Hum gives the live source and its pitch and volume
  // move on.
  float idlePitch = Hum().pitch(), idleVolume = Hum().volume();
  // The key counts as held until the matching call with false, so the throttle stays down for the
  // whole two seconds.
  World::Get().input().FeedKey(KeyCode::Up, true);
  RunFor(2.0);
  EXPECT_GT(Vehicle().GetComponent<VehicleController>()->engineRPM(), 1000.0f);
  EXPECT_GT(Hum().pitch(), idlePitch + 0.2f);
  EXPECT_GT(Hum().volume(), idleVolume + 0.3f);
  World::Get().input().FeedKey(KeyCode::Up, false);
  RunFor(1.0);
  EXPECT_LT(Hum().volume(), idleVolume + 0.05f) << "off the throttle the engine quietens";

  Vehicle().GetComponent<VehicleController>()->KillEngine();
  // The sound follows the engine's state on a frame update, so one frame must pass before it is
  // silent.
  Frames(1);
  EXPECT_FALSE(Hum().isPlaying()) << "an engine that is off makes no sound";
}

TEST_F(DesktopPlayTest, TheEngineIsSilentWhileTheEffectsAreOffAndAnswersTheEffectsVolume) {
  // The stored switch is inverted: 1 silences the effects and 0 lets them be heard.
  PlayerPrefs::SetInt(PrefKeys::SoundStatus, 1);
  Drive();
  EXPECT_FALSE(Hum().isPlaying());
  PlayerPrefs::SetInt(PrefKeys::SoundStatus, 0);
  Frames(1);
  EXPECT_TRUE(Hum().isPlaying());
  EXPECT_EQ(Hum().group, AudioGroup::Effects);
  // A step is worth 10, and each call goes on from the last: 100 - 30 = 70, then 70 - 200 would be
  // -130 and is held at 0. The result reaches both the mixer, as 0.7, and the stored setting, as
  // 70.
  EXPECT_EQ(VolumeSettings::Step(AudioGroup::Effects, -3), 70);
  EXPECT_FLOAT_EQ(AudioListener::groupVolume(AudioGroup::Effects), 0.7f);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::EffectsVolume), 70);
  EXPECT_EQ(VolumeSettings::Step(AudioGroup::Effects, -20), 0) << "no lower than silent";
  EXPECT_EQ(VolumeSettings::Step(AudioGroup::Music, 5), 100) << "no louder than full";
}

// Escape pauses only where a tap could: not under the loading cover, nor over
// an outcome panel.
TEST_F(DesktopPlayTest, EscapePausesOnlyWhereATapCouldAndTheQuitEntryEndsTheGame) {
  Play();
  auto* desktop = FindObjectOfType<DesktopControls>();
  ASSERT_TRUE(desktop);
  EXPECT_FALSE(desktop->TogglePause()) << "under the loading cover";
  EXPECT_FALSE(Active("LevelPause"));
  RunFor(2.5);
  // The return value says whether the toggle was acted on, both when it pauses and when it
  // resumes.
  EXPECT_TRUE(desktop->TogglePause());
  EXPECT_TRUE(Active("LevelPause"));
  EXPECT_LT(Time::timeScale(), 0.01);
  EXPECT_TRUE(desktop->TogglePause());
  EXPECT_FALSE(Active("LevelPause"));
  EXPECT_DOUBLE_EQ(Time::timeScale(), 1.0);

  Finish();
  RunFor(4.0);
  ASSERT_TRUE(Active("LevelComplete"));
  EXPECT_FALSE(desktop->TogglePause()) << "the complete panel covers Pause";

  SceneManager::LoadScene(kGameplayScene);
  RunFor(2.6);
  // Loading the scene replaced its objects, so the controls are fetched again; the earlier pointer
  // belongs to the old scene.
  desktop = FindObjectOfType<DesktopControls>();
  ASSERT_TRUE(desktop->TogglePause());
  ASSERT_TRUE(Named("Quit")->GetComponent<Button>()->Click());
  EXPECT_TRUE(Application::isQuitting());
}

// A dashboard toggle turns white when on: its caption must turn dark with it.
TEST_F(DesktopPlayTest, AToggleThatTurnsWhiteKeepsAReadableCaption) {
  Drive();
  Image* key = Named("ABS")->GetComponent<Image>();
  Text* caption = Named("ABSCaption")->GetComponent<Text>();
  // Two presses take the toggle through both of its states, whichever it starts in.
  for (int press = 0; press < 2; ++press) {
    ASSERT_TRUE(Named("ABS")->GetComponent<Button>()->Click());
    Frames(1);
    // The three channels are added up as a rough lightness from 0 to 3, and key and caption must
    // differ by more than half that range. White (3) with a caption of 0.3 differs by 2.7 and
    // passes; with mid grey (1.5) it fails.
    float keyLight = key->color().r + key->color().g + key->color().b;
    float inkLight = caption->color().r + caption->color().g + caption->color().b;
    EXPECT_GT(std::fabs(keyLight - inkLight), 1.5f) << "press " << press << ": caption and key too alike";
  }
}

TEST_F(DesktopPlayTest, TheModeKeyInUseStandsOut) {
  Drive();
  auto colour = [](const char* name) { return Named(name)->GetComponent<Image>()->color(); };
  // The highlight colour is taken from the component, so restyling it does not break this test.
  Color chosen = FindObjectOfType<ControlModeButtons>()->chosen;
  EXPECT_EQ(colour("ControlArrows"), chosen) << "a fresh game drives with the arrows";
  EXPECT_NE(colour("ControlSteering"), chosen);
  ASSERT_TRUE(Named("ControlSteering")->GetComponent<Button>()->Click());
  Frames(1);
  EXPECT_EQ(colour("ControlSteering"), chosen);
  EXPECT_NE(colour("ControlArrows"), chosen);
}

// ---- the keyboard drives everything the dashboard does ------------------------------

class KeyboardPlayTest : public DesktopPlayTest {
 protected:
  void Press(KeyCode key) {
    World::Get().input().FeedKey(key, true);
    Frames(1);
    World::Get().input().FeedKey(key, false);
    Frames(1);
  }
  void Hold(KeyCode key, double seconds) {
    World::Get().input().FeedKey(key, true);
    RunFor(seconds);
    World::Get().input().FeedKey(key, false);
    Frames(1);
  }
  VehicleController& Car() { return *Vehicle().GetComponent<VehicleController>(); }
};

// Down held at a standstill selects reverse and backs the bus up; Up held at a
// standstill selects drive again. Both key sets do it.
TEST_F(KeyboardPlayTest, TheBrakeKeyAtAStandstillReversesAndTheGasKeyDrivesOnAgain) {
  for (KeyCode back : {KeyCode::Down, KeyCode::S}) {
    SCOPED_TRACE(KeyName(back));
    Drive();
    Vector3 start = Vehicle().transform()->position();
    Vector3 ahead = Vehicle().transform()->forward();
    World::Get().input().FeedKey(back, true);
    RunFor(0.2);
    EXPECT_FALSE(DashboardButton::isReverse) << "a tap on the brake is only a brake";
    RunFor(2.5);
    World::Get().input().FeedKey(back, false);
    EXPECT_TRUE(DashboardButton::isReverse);
    EXPECT_EQ(Car().currentGear(), Gearbox::kReverse);
    EXPECT_LT(Vector3::Dot(Vehicle().transform()->position() - start, ahead), -0.5f) << "it backed up";
    EXPECT_TRUE(FindObjectOfType<PlayerSounds>()->isReverse) << "with the rear view";

    KeyCode forward = back == KeyCode::Down ? KeyCode::Up : KeyCode::W;
    Hold(forward, 3.0);  // brakes to a stop, then selects drive
    EXPECT_FALSE(DashboardButton::isReverse);
    Vector3 stopped = Vehicle().transform()->position();
    Hold(forward, 1.5);
    EXPECT_GT(Vector3::Dot(Vehicle().transform()->position() - stopped, ahead), 0.5f) << "forward again";
  }
}

// The action keys press what the dashboard, the camera key and the pause
// panel's Restart press; a second press undoes a toggle.
TEST_F(KeyboardPlayTest, ActionKeysWorkTheDashboardCameraAndRestart) {
  Drive();
  Press(KeyCode::L);
  EXPECT_TRUE(Car().lights.headlightsOn());
  Press(KeyCode::Q);
  EXPECT_EQ(Car().lights.indicatorsOn, IndicatorsOn::Left);
  Press(KeyCode::Q);
  EXPECT_EQ(Car().lights.indicatorsOn, IndicatorsOn::Off);
  Press(KeyCode::H);
  EXPECT_EQ(Car().lights.indicatorsOn, IndicatorsOn::All);
  Press(KeyCode::Alpha1);
  EXPECT_FALSE(Car().aids.abs);
  Press(KeyCode::I);
  EXPECT_FALSE(Car().engineRunning());
  Press(KeyCode::I);
  EXPECT_TRUE(Car().engineRunning());

  FollowCamera* follow = FollowCamera::current();
  Press(KeyCode::C);
  EXPECT_FALSE(follow->gameObject()->activeSelf()) << "the windscreen view";

  // Rebound keys act at once; the old key then does what it was swapped to.
  KeyBindings::Rebind(GameAction::Camera, KeyCode::L);
  Press(KeyCode::L);
  EXPECT_EQ(follow->view(), FollowCamera::View::Top) << "L is the camera now";
  EXPECT_TRUE(Car().lights.headlightsOn());

  Press(KeyCode::R);
  Frames(2);
  EXPECT_EQ(SceneIndex(), kGameplayScene);
  EXPECT_TRUE(Active("LoadingCanvas")) << "the level started again";

  // Under the loading cover no key acts, as no tap could.
  Press(KeyCode::L);
  EXPECT_FALSE(Vehicle().GetComponent<VehicleController>()->lights.headlightsOn());
}

// The windscreen view has its cab: a dashboard with speed and gear, a wheel
// that turns with the steering, and the mirror's camera; the other views none.
TEST_F(KeyboardPlayTest, TheWindscreenViewShowsTheCabWithAWheelThatSteers) {
  Drive();
  EXPECT_FALSE(Active("Cab"));
  Press(KeyCode::C);
  ASSERT_TRUE(Active("Cab"));
  EXPECT_TRUE(Active("MirrorCamera"));
  EXPECT_FALSE(Named("MirrorCamera")->GetComponent<Camera>()->drawsWholeScreen()) << "an inset, not the view";
  World::Get().input().FeedKey(KeyCode::Right, true);
  RunFor(0.5);
  float turned = Named("CabWheel")->transform()->localEulerAngles().z;
  EXPECT_GT(Car().steerAngle(), 1.0f);
  EXPECT_NEAR(Mathf::DeltaAngle(0.0f, turned), -Car().steerAngle() * CabView::kWheelTurnsPerSteer, 0.5f)
      << "clockwise on the screen for a right turn";
  World::Get().input().FeedKey(KeyCode::Right, false);
  Hold(KeyCode::Up, 1.0);
  EXPECT_EQ(*UiDriver::TextOf("CabSpeed"), std::to_string(static_cast<int>(std::lround(Car().speed()))) + " km/h");
  EXPECT_EQ(*UiDriver::TextOf("CabGear"), "D1");
  Press(KeyCode::C);  // on to the top view
  EXPECT_FALSE(Active("Cab"));
  EXPECT_FALSE(Active("MirrorCamera"));
}

// The dashboard keys name their key while the keyboard is what the player uses.
TEST_F(KeyboardPlayTest, DashboardKeysShowTheirKeyWhileTheKeyboardIsInUse) {
  Drive();
  EXPECT_FALSE(Active("ABSKey")) << "a pointer player sees no key letters";
  Press(KeyCode::Up);
  ASSERT_TRUE(Active("ABSKey"));
  EXPECT_EQ(*UiDriver::TextOf("ABSKey"), "1");
  EXPECT_EQ(*UiDriver::TextOf("ChangeCameraKey"), "C");
  // Readable on the key's face: dark on the white of an aid that is on, light on the others.
  auto lightInk = [](const char* hint) {
    Color c = GameObject::Find(hint)->GetComponent<Text>()->color();
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b > 0.6f;
  };
  auto lightFace = [](const char* key) {
    Color c = GameObject::Find(key)->GetComponent<Image>()->color();
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b > 0.6f;
  };
  for (const char* key : {"ABS", "Start"}) {
    EXPECT_NE(lightInk((std::string(key) + "Key").c_str()), lightFace(key)) << key;
  }
  ASSERT_TRUE(lightFace("ABS")) << "the aids start on, their keys white";
  Press(KeyCode::Alpha1);
  ASSERT_FALSE(lightFace("ABS"));
  EXPECT_TRUE(lightInk("ABSKey"));
  KeyBindings::Rebind(GameAction::Camera, KeyCode::V);
  Frames(1);
  EXPECT_EQ(*UiDriver::TextOf("ChangeCameraKey"), "V");
  World::Get().input().FeedPointerButton(true);
  Frames(1);
  World::Get().input().FeedPointerButton(false);
  Frames(1);
  EXPECT_FALSE(Active("ABSKey"));
}

}  // namespace
}  // namespace busway
