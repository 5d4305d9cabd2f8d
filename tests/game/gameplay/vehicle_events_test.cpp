// The vehicle's side of a level: contacts and the finish, the intro, the
// dashboard and gear changes with the rear view.

#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/render/animation.h"
#include "engine/render/render_settings.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/gameplay/cutscene_tweener.h"
#include "game/gameplay/dashboard_button.h"
#include "game/gameplay/gamplay_controls_anim.h"
#include "game/gameplay/level_controller.h"
#include "game/gameplay/player_sounds.h"
#include "game/state/events_manager.h"
#include "tests/game/gameplay/gameplay_fixture.h"

namespace busway {
namespace {

using GC = GameConstants;
using testing::GameplayTest;

// ---- contacts ----------------------------------------------------------------------

class CollisionTest : public GameplayTest {
 protected:
  // The renderer is what makes an obstacle visible to the contact code: with one, a failing
  // contact flashes the obstacle before the level fails, and without one the level fails at once.
  // The box collider is added either way because Touch hands it over as the contact.
  GameObject* Obstacle(const std::string& tag, bool visible) {
    GameObject* o = GameObject::Create("Obstacle" + std::to_string(++made_));
    o->set_tag(tag);
    o->AddComponent<BoxCollider>();
    if (visible) o->AddComponent<MeshRenderer>();
    return o;
  }
  // Calls the handler directly with just the collider filled in, so no physics step is involved
  // and the contact happens at an exact moment. The timing checks below count from this call.
  void Touch(GameObject* obstacle) {
    Collision contact;
    contact.collider = obstacle->GetComponent<Collider>();
    Handler().OnCollisionEnter(contact);
  }
  // The flash and the finish both freeze the vehicle by making its body kinematic, so this tells a
  // stopped vehicle from one still free to move.
  bool Kinematic() { return Vehicle().GetComponent<Rigidbody>()->isKinematic(); }
  // Raised before use, so the first obstacle is "Obstacle1" and several in one test keep distinct
  // names.
  int made_ = 0;
};

TEST_F(CollisionTest, FailureTagsFailAtOnceOrAfterTheFlash) {
  for (const char* tag : {"Hurdle", "Barrier"}) {
    SCOPED_TRACE(tag);
    Play();
    Touch(Obstacle(tag, false));
    EXPECT_TRUE(GC::isFailed) << "an invisible obstacle fails at once";
    EXPECT_FALSE(Kinematic());

    // A second Play starts the level afresh. Without it the failure from the invisible obstacle
    // would still be set, and the check for no failure halfway through the flash could not hold.
    Play();
    GameObject* cone = Obstacle(tag, true);
    Touch(cone);
    EXPECT_TRUE(Kinematic());
    EXPECT_TRUE(Active("AnimationCamera"));
    EXPECT_FALSE(Active("VehicleCamera"));
    EXPECT_EQ(cone->GetComponent<MeshRenderer>()->material().color(), Color::red());
    // The two waits bracket the flash: at 0.26 s the red has gone back to white but the level
    // still runs, and at 0.26 + 0.25 = 0.51 s it has failed.
    RunFor(0.26);
    EXPECT_EQ(cone->GetComponent<MeshRenderer>()->material().color(), Color::white());
    EXPECT_FALSE(GC::isFailed);
    RunFor(0.25);
    EXPECT_TRUE(GC::isFailed);
    EXPECT_TRUE(Active("FailText"));
  }
}

// Through the physics: the bus is put in front of a hurdle or barrier of the
// level and driven into it.
TEST_F(CollisionTest, DrivingIntoAHurdleOrABarrierFailsTheLevel) {
  for (const char* tag : {"Hurdle", "Barrier"}) {
    SCOPED_TRACE(tag);
    Play();
    RunFor(2.1);
    Transform* obstacle = nullptr;
    // Picks the obstacle of this tag nearest to the vehicle. The first one found is taken
    // unconditionally because there is nothing to compare it with yet, and a level with none
    // leaves the pointer null for the assertion below.
    for (GameObject* o : GameObject::FindGameObjectsWithTag(tag)) {
      if (!obstacle || Vector3::Distance(o->transform()->position(), Vehicle().transform()->position()) <
                           Vector3::Distance(obstacle->position(), Vehicle().transform()->position())) {
        obstacle = o->transform();
      }
    }
    ASSERT_NE(obstacle, nullptr);
    Vector3 target = obstacle->position();
    Vector3 start = obstacle->position() - obstacle->forward() * 8.0f;
    // Start and target are both put at the vehicle's own height, so the look direction is level
    // and the bus is neither pitched nor lifted when it is placed.
    start.y = Vehicle().transform()->position().y;
    target.y = start.y;
    Vehicle().transform()->SetPositionAndRotation(start, Quaternion::LookRotation(target - start));
    // The key is held for the whole drive and let go afterwards; left down, it would carry over
    // into the level played for the next tag.
    Input::state().FeedKey(KeyCode::Up, true);
    RunFor(4.0);
    Input::state().FeedKey(KeyCode::Up, false);
    EXPECT_TRUE(GC::isFailed);
    EXPECT_FALSE(GC::isComplete);
    RunFor(3.5);
    EXPECT_TRUE(Active("LevelFail"));
  }
}

// Even the "FinishLine" tag has no effect when it arrives as a collision. One second is about
// twice the length of a flash, so a delayed failure would have shown by the time the flags are
// read.
TEST_F(CollisionTest, OtherTagsChangeNothing) {
  Play();
  Touch(Obstacle("FinishLine", true));
  Touch(Obstacle("Wall", true));
  RunFor(1.0);
  EXPECT_FALSE(GC::isFailed);
  EXPECT_FALSE(GC::isComplete);
  EXPECT_FALSE(Kinematic());
}

// The first flash would have failed the level at about 0.5 s. The second contact comes at 0.3 s,
// so at 0.75 s the level still runs, and at 0.85 s it has failed, half a second after the second
// contact. Both contacts together give one vibration.
TEST_F(CollisionTest, ASecondContactRestartsTheFlash) {
  Play();
  Touch(Obstacle("Hurdle", true));
  RunFor(0.3);
  Touch(Obstacle("Hurdle", true));
  RunFor(0.45);
  EXPECT_FALSE(GC::isFailed) << "the first flash was cut short";
  RunFor(0.1);
  EXPECT_TRUE(GC::isFailed);
  EXPECT_EQ(Handheld::vibrationCount(), 1);
}

// Both flags end up set: finishing marks the level complete at once, while the flash runs on and
// marks it failed as well. The panel shown is decided by the finish.
TEST_F(CollisionTest, TheFinishDuringAFlashWins) {
  Play();
  Touch(Obstacle("Hurdle", true));
  Finish();
  EXPECT_TRUE(GC::isComplete);
  RunFor(3.1);
  EXPECT_TRUE(GC::isFailed);
  EXPECT_TRUE(Active("LevelComplete"));
  EXPECT_FALSE(Active("LevelFail"));
}

TEST_F(CollisionTest, TheFinishStopsTheVehicleAndAFailedLevelStaysFailed) {
  Play();
  Finish();
  VehicleController* car = Vehicle().GetComponent<VehicleController>();
  // The stop is made of several parts: the body is frozen, control is taken away, the brake is
  // fully on and the engine is off. The animation that then plays sits on the vehicle's first
  // child, so the order of its children matters here.
  EXPECT_TRUE(Kinematic());
  EXPECT_FALSE(car->canControl);
  EXPECT_EQ(car->brakeInput, 1.0f);
  EXPECT_FALSE(car->engineRunning());
  EXPECT_TRUE(Vehicle().transform()->GetChild(0)->GetComponent<Animation>()->isPlaying());
  EXPECT_TRUE(Active("FinishParticles"));
  EXPECT_TRUE(Active("AnimationCamera"));

  Play();
  Touch(Obstacle("Hurdle", false));
  Finish();
  // The log line and the particles show that the finish was handled even though the level had
  // already failed. The missing panel is therefore a decision taken during that handling, not a
  // finish that went unnoticed.
  EXPECT_TRUE(Logged("its okay till here5"));
  EXPECT_TRUE(Active("FinishParticles"));
  RunFor(3.5);
  EXPECT_FALSE(Active("LevelComplete")) << "no completion after a fail";
  EXPECT_FALSE(Controller().once);
}

// ---- the intro ----------------------------------------------------------------------

TEST_F(GameplayTest, TheIntroPlaysOnceWhenEnteredAndNotOnARetry) {
  // This setting arms the intro and has to be stored before Play, since the level decides while
  // opening whether to fly the tour.
  PlayerPrefs::SetInt(PrefKeys::CutScene, 1);
  Play();  // level 1 has a three-waypoint intro
  auto* intro = FindObjectOfType<LevelController>();
  ASSERT_EQ(intro->path.size(), 3u);
  GameObject* mainCamera = GameObject::FindWithTag("MainCamera");
  EXPECT_FALSE(mainCamera->GetComponent<Camera>()->enabled());
  EXPECT_FALSE(mainCamera->GetComponent<AudioListener>()->enabled());
  EXPECT_FALSE(Active("Controls"));
  EXPECT_TRUE(Active("IntroCamera"));
  // A leg takes about 3.5 s. At 3.45 s the camera is all but on the first waypoint and nothing is
  // logged; at 3.55 s the waypoint has been passed. Seven more seconds cover the other two legs,
  // since 3 x 3.5 = 10.5 and the clock then stands at 10.55.
  RunFor(3.45);
  Transform* camera = intro->camera->transform();
  EXPECT_LT(Vector3::Distance(camera->position(), intro->path[0]->position()), 0.01f);
  EXPECT_FALSE(Logged("i Value 0"));
  RunFor(0.1);
  EXPECT_TRUE(Logged("i Value 0"));
  RunFor(7.0);
  EXPECT_TRUE(Logged("i Value 2"));
  EXPECT_FALSE(Logged("i Value 3"));
  // The default of -1 separates a flag that was cleared to 0 from one that was never stored.
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::CutScene, -1), 0);
  EXPECT_TRUE(mainCamera->GetComponent<Camera>()->enabled());
  EXPECT_TRUE(Active("Controls"));
  EXPECT_FALSE(Active("IntroCamera"));

  Controller().GameFail();
  RunFor(4.1);  // the panel opens and slides in
  Click("Restart");
  RunFor(1.6);
  // The first run already logged "i Value 0", so the log is emptied before the retry is watched.
  // An intro starting with the retry would pass its first waypoint within the four seconds that
  // follow.
  log_->Clear();
  EXPECT_TRUE(Active("Controls")) << "a retry goes straight to driving";
  EXPECT_FALSE(Active("IntroCamera"));
  RunFor(4.0);
  EXPECT_FALSE(Logged("i Value 0"));

  Finish();
  RunFor(4.1);
  Click("Next");
  RunFor(1.6);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::CutScene), 1) << "Next arms the intro of whatever level comes";
  EXPECT_TRUE(Active("Controls")) << "level 2 has no intro to play";
}

// Any key, click or pad A/Start ends the intro at once, as its end would:
// the same lines, "CutScene" 0, the follow camera and the controls back. A
// second press finds nothing left to skip.
TEST_F(GameplayTest, AnyPressSkipsTheIntroToWhereItWouldHaveEnded) {
  // One function both presses and releases, depending on its argument. The lambdas capture
  // nothing, which is what lets them convert to plain function pointers.
  struct Case {
    const char* what;
    void (*press)(bool down);
  } cases[] = {
      {"a key", [](bool down) { Input::state().FeedKey(KeyCode::X, down); }},
      {"a click", [](bool down) { Input::state().FeedPointerButton(down); }},
      {"the pad's Start", [](bool down) { Input::state().FeedPadButton(PadButton::Start, down); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerPrefs::SetInt(PrefKeys::CutScene, 1);
    Play();
    log_->Clear();
    // Two seconds is short of the first waypoint at about 3.5 s, so the three lines counted below
    // all have to come from the skip itself.
    RunFor(2.0);
    auto* intro = FindObjectOfType<LevelController>();
    ASSERT_TRUE(intro->introPlaying());
    // The press and the release get a frame each, so the input is seen going down and then up
    // again.
    c.press(true);
    Frames(1);
    c.press(false);
    Frames(1);
    EXPECT_FALSE(intro->introPlaying());
    for (const char* line : {"i Value 0", "i Value 1", "i Value 2"}) EXPECT_EQ(LogCount(line), 1u) << line;
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::CutScene, -1), 0);
    EXPECT_TRUE(GameObject::FindWithTag("MainCamera")->GetComponent<Camera>()->enabled());
    EXPECT_TRUE(Active("Controls"));
    EXPECT_FALSE(Active("IntroCamera"));
    EXPECT_FALSE(Active("LevelPause")) << "the press only skipped";
    c.press(true);
    Frames(1);
    c.press(false);
    RunFor(8.0);  // where the tour would have gone on
    EXPECT_FALSE(Logged("i Value 3"));
    EXPECT_EQ(LogCount("i Value 2"), 1u) << "no waypoint is passed twice";
    EXPECT_TRUE(GameObject::FindWithTag("MainCamera")->GetComponent<Camera>()->enabled());
  }
}

// Reverse engages its gear a second into the level, while an intro may still
// be flying with the follow camera off: the rear view waits for it.
TEST_F(GameplayTest, ReverseLevelsWithAnIntroGetTheRearViewWhenTheFollowCameraComesBack) {
  // Mode and level are chosen before Play because the scene is built from them. The level is
  // raised in the unlocked count too, so that the selection is one the player could have reached.
  GC::ModeID = kModeReverse;
  GC::ReverseLevel = GC::UnlockedReverseLevel = 6;
  PlayerPrefs::SetInt(PrefKeys::CutScene, 1);
  Play();
  auto* intro = FindObjectOfType<LevelController>();
  ASSERT_TRUE(intro->introPlaying()) << "Reverse 6 opens with an intro";
  RunFor(1.5);
  // Two flags are in play. The dashboard's says that reverse gear was asked for, and the one in
  // PlayerSounds says that the view has moved to the rear. During the intro the first is set while
  // the second waits.
  ASSERT_TRUE(DashboardButton::isReverse);
  auto* sounds = FindObjectOfType<PlayerSounds>();
  EXPECT_FALSE(sounds->isReverse) << "no main camera to move yet";
  RunFor(15.0);
  ASSERT_FALSE(intro->introPlaying());
  EXPECT_TRUE(sounds->isReverse);
  // The main camera is looked up after the intro, because it is switched off while the tour flies.
  Transform* eye = Camera::main()->transform();
  EXPECT_LT(Vector3::Distance(eye->position(), Named("BackCam")->transform()->position()), 0.01f);
}

TEST_F(GameplayTest, ALevelWithoutAnIntroLooksNothingUp) {
  PlayerPrefs::SetInt(PrefKeys::CutScene, 1);
  // The selected level counts from zero, so 1 means the second level. The armed intro flag is
  // still 1 at the end because no intro ran to clear it.
  GC::SelectedLevel = 1;  // Classic level 2 opens without an intro
  Play();
  for (LevelController* level : FindObjectsOfType<LevelController>()) {
    ASSERT_FALSE(level->_levelModel->cutScene);
    EXPECT_FALSE(level->vehicleCamera);
    EXPECT_FALSE(level->drivingControls);
  }
  EXPECT_TRUE(Active("Controls"));
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::CutScene), 1);
}

TEST_F(GameplayTest, TheTourReplaysItsOnlyShotAfterARealSecond) {
  EmptyScene();
  GameObject* start = GameObject::Create("Start");
  GameObject* end = GameObject::Create("End");
  end->transform()->set_position({10, 0, 0});
  GameObject* camera = GameObject::Create("TourCamera");
  GameObject* tour = GameObject::Create("Tour");
  // The object is inactive while the tweener is added and filled in, so the tour starts with its
  // camera and shot in place once the object is activated.
  tour->SetActive(false);
  auto* tweener = tour->AddComponent<CutsceneTweener>();
  tweener->cameraObject = camera->transform();
  tweener->CameraTransform.push_back({start->transform(), end->transform(), 1.0f});
  tour->SetActive(true);
  RunFor(1.05);
  EXPECT_NEAR(camera->transform()->position().x, 10.0f, 0.01f);
  // With game time stopped, one real second is enough to end the pause and put the camera back at
  // the shot's start. The move itself runs on game time, so the camera waits at 0 until the scale
  // is 1 again.
  Time::set_timeScale(0.0);
  float sky = RenderSettings::skybox()->GetFloat("_Rotation");
  RunFor(1.0);
  EXPECT_NEAR(camera->transform()->position().x, 0.0f, 0.01f) << "the pause runs on real time";
  EXPECT_EQ(RenderSettings::skybox()->GetFloat("_Rotation"), sky) << "the sky stands still with game time";
  Time::set_timeScale(1.0);
  RunFor(0.5);
  EXPECT_GT(camera->transform()->position().x, 1.0f);
  EXPECT_GT(RenderSettings::skybox()->GetFloat("_Rotation"), sky);
}

// ---- dashboard and gears ----------------------------------------------------------------

class DashboardTest : public GameplayTest {
 protected:
  void SetUp() override {
    GameplayTest::SetUp();
    // Subscribed before a test calls Play, so gears_ also holds changes fired while the level
    // opens.
    EventsManager::onGearChanged.Subscribe(EventsManager::OnGearChange::Bind<&DashboardTest::Heard>(this));
  }
  void Heard(int gear) { gears_.push_back(gear); }
  static DashboardButton& Button(const char* name) { return *Named(name)->GetComponent<DashboardButton>(); }
  static VehicleController& Car() { return *VehicleController::ActivePlayer(); }
  std::vector<int> gears_;
};

TEST_F(DashboardTest, ReverseMovesToTheRearViewWithTheBeepAndBack) {
  Play();
  RunFor(2.1);
  Transform* eye = Camera::main()->transform();
  auto* sounds = FindObjectOfType<PlayerSounds>();
  // The button named "GearUp" is the one that selects reverse, and "GearDown" returns to first
  // gear.
  Click("GearUp");
  EXPECT_EQ(gears_, std::vector<int>{kGearReverse});
  EXPECT_TRUE(DashboardButton::isReverse);
  EXPECT_TRUE(sounds->isReverse);
  EXPECT_LT(Vector3::Distance(eye->position(), Named("BackCam")->transform()->position()), 0.01f);
  EXPECT_TRUE(sounds->reverseSoundSource->isPlaying());
  EXPECT_FALSE(FollowCamera::current()->useOrbit);
  // The event, the camera and the beep react at once, while the gearbox needs time to shift; its
  // gear is therefore read half a second later.
  RunFor(0.5);
  EXPECT_EQ(Car().currentGear(), Gearbox::kReverse);

  Vector3 rear = eye->localPosition();
  // The event is repeated half a second into the beep. A playback time near zero shows a restart,
  // and the unchanged local position shows that the camera is not moved a second time.
  EventsManager::DoFireGearChangeEvent(kGearReverse);  // already in the rear view
  EXPECT_EQ(eye->localPosition(), rear);
  EXPECT_LT(sounds->reverseSoundSource->time(), 0.05f) << "the beep starts over";

  Click("GearDown");
  EXPECT_FALSE(DashboardButton::isReverse);
  EXPECT_FALSE(sounds->isReverse);
  EXPECT_EQ(eye->localPosition(), Vector3::zero());
  EXPECT_FALSE(sounds->reverseSoundSource->isPlaying());
  EXPECT_TRUE(FollowCamera::current()->useOrbit);
  RunFor(0.5);
  EXPECT_EQ(Car().currentGear(), Gearbox::kFirst);

  EventsManager::DoFireGearChangeEvent(kGearNeutral);
  EXPECT_EQ(Named("GameplayButtons")->GetComponent<CanvasGroup>()->alpha(), 0.0f);
  EXPECT_EQ(eye->localPosition(), Vector3::zero());
}

TEST_F(DashboardTest, ReverseModeShiftsEveryDashboardButtonIntoReverseThenHidesThem) {
  GC::ModeID = kModeReverse;
  Play();
  // The two waits bracket the automatic shift at one second: nothing has happened at 0.9 s, and at
  // 1.1 s the buttons have all fired and are hidden.
  RunFor(0.9);
  EXPECT_TRUE(Active("GearUp"));
  EXPECT_TRUE(gears_.empty());
  RunFor(0.2);
  EXPECT_EQ(gears_.size(), 14u) << "every dashboard button calls Gearup";
  EXPECT_FALSE(Active("GearUp"));
  EXPECT_FALSE(Active("ABS"));
  EXPECT_TRUE(DashboardButton::isReverse);
  RunFor(0.5);
  EXPECT_EQ(Car().currentGear(), Gearbox::kReverse);
}

TEST_F(DashboardTest, TogglesLightsAidsAndSlowMotion) {
  Play();
  RunFor(2.1);
  VehicleLights& lights = Car().lights;
  Click("LeftIndicator");
  EXPECT_EQ(lights.indicatorsOn, IndicatorsOn::Left);
  Click("LeftIndicator");
  EXPECT_EQ(lights.indicatorsOn, IndicatorsOn::Off);
  // Choosing a side while the hazard lights are on switches to that side instead of turning the
  // lights off.
  Click("HazardLights");
  Click("LeftIndicator");
  EXPECT_EQ(lights.indicatorsOn, IndicatorsOn::Left);
  Click("RightIndicator");
  EXPECT_EQ(lights.indicatorsOn, IndicatorsOn::Right);

  lights.highBeamHeadLightsOn = true;
  Click("Headlights");
  EXPECT_TRUE(lights.lowBeamHeadLightsOn);
  EXPECT_FALSE(lights.highBeamHeadLightsOn);
  EXPECT_EQ(Named("Headlights")->GetComponent<Image>()->color(), Color::white());

  bool abs = Car().aids.abs;
  Click("ABS");
  EXPECT_EQ(Car().aids.abs, !abs);
  EXPECT_EQ(Named("ABS")->GetComponent<Image>()->color(), abs ? Color(0.25f, 0.25f, 0.25f, 1.0f) : Color::white());

  // The first press sets 0.2 whatever the scale was, and the second sets 1.0. The 0.5 from before
  // is not restored.
  Time::set_timeScale(0.5);
  Button("SlowMo").OnClicked();
  EXPECT_DOUBLE_EQ(Time::timeScale(), 0.2);
  Button("SlowMo").OnClicked();
  EXPECT_DOUBLE_EQ(Time::timeScale(), 1.0);
}

TEST_F(DashboardTest, AidButtonsShowTheVehiclesStateFromTheFirstFrame) {
  Play();
  const Color off{0.25f, 0.25f, 0.25f, 1.0f};
  struct AidCase {
    const char* button;
    // A pointer to member lets the loops read, from the live vehicle, the very aid that the named
    // button switches. The expected tint thus follows the vehicle's own state and not a fixed
    // default.
    bool DriveAids::*aid;
  };
  const AidCase aids[] = {{"ABS", &DriveAids::abs}, {"ESP", &DriveAids::esp}, {"TCS", &DriveAids::tcs}};
  for (AidCase c : aids) {
    EXPECT_EQ(Named(c.button)->GetComponent<Image>()->color(), Car().aids.*c.aid ? Color::white() : off)
        << c.button << " before any press";
  }
  RunFor(2.1);  // the loading cover goes
  for (AidCase c : aids) {
    Click(c.button);
    EXPECT_EQ(Named(c.button)->GetComponent<Image>()->color(), Car().aids.*c.aid ? Color::white() : off)
        << c.button << " after a press";
  }
}

// The engine button restarts a stopped engine on the next press, so a level
// can always go on after it.
TEST_F(DashboardTest, TheEngineButtonStopsTheEngineAndTheNextPressStartsItAgain) {
  Play();
  RunFor(2.1);
  Input::state().FeedKey(KeyCode::Up, true);
  RunFor(1.0);
  ASSERT_TRUE(Car().engineRunning());
  // The gas stays held throughout, so the engine's state is what makes the difference. With the
  // engine stopped the fuel input is checked instead of the distance, because a vehicle already
  // rolling can still cover some ground.
  for (bool runningAfter : {false, true, false}) {
    Click("Start");
    EXPECT_EQ(Car().engineRunning(), runningAfter);
    Vector3 from = Car().transform()->position();
    RunFor(1.0);
    float moved = Vector3::Distance(Car().transform()->position(), from);
    if (!runningAfter) {
      EXPECT_EQ(Car().fuelInput(), 0.0f);
    } else {
      EXPECT_GT(moved, 0.5f) << "the gas drives the vehicle again";
    }
  }
  Input::state().FeedKey(KeyCode::Up, false);
}

TEST_F(DashboardTest, PressesWithoutAVehicleDoNothing) {
  Play();
  RunFor(2.1);
  DashboardButton& abs = Button("ABS");
  Image* tint = abs.GetComponent<Image>();
  Destroy(&Vehicle());
  // Destruction takes effect at the end of a frame, so one has to pass before the vehicle counts
  // as gone. The button and its image were looked up beforehand.
  Frames(1);
  ASSERT_EQ(VehicleController::ActivePlayer(), nullptr);
  // Green is neither the lit nor the unlit tint, so any refresh by the button would show.
  tint->set_color(Color::green());
  abs.OnClicked();
  Button("GearUp").Gearup();
  EXPECT_EQ(tint->color(), Color::green()) << "not even a tint refresh";
  EXPECT_TRUE(gears_.empty());
  EXPECT_FALSE(DashboardButton::isReverse);
}

TEST_F(DashboardTest, ReverseDividesTheThrottleMoreAndMarksThePanel) {
  Play();
  RunFor(2.1);
  auto* panel = FindObjectOfType<VehicleControlPanel>();
  Input::state().FeedKey(KeyCode::Up, true);
  RunFor(1.5);
  // The full key is divided by 1.2 here, giving about 0.83. In reverse the divisor is 2.7, giving
  // about 0.37, and going forward after having reversed it is 1.4, giving about 0.71, not the
  // first value again.
  EXPECT_NEAR(Car().throttleInput, 1.0f / 1.2f, 1e-3f);
  // In reverse the keys swap: Down drives backwards, Up brakes.
  Button("GearUp").Gearup();
  Input::state().FeedKey(KeyCode::Up, false);
  Input::state().FeedKey(KeyCode::Down, true);
  RunFor(1.5);
  EXPECT_NEAR(Car().throttleInput, 1.0f / 2.7f, 1e-3f);
  EXPECT_TRUE(panel->reversedOnce());
  Button("GearDown").GearDown();
  Input::state().FeedKey(KeyCode::Down, false);
  Input::state().FeedKey(KeyCode::Up, true);
  RunFor(1.5);
  EXPECT_NEAR(Car().throttleInput, 1.0f / 1.4f, 1e-3f);
  Input::state().FeedKey(KeyCode::Up, false);
}

TEST_F(GameplayTest, DrivingButtonsSlideWhileHeld) {
  Play();
  RunFor(2.1);
  for (const char* name : {"Left", "Gas", "Brake"}) {
    SCOPED_TRACE(name);
    auto* rect = Named(name)->GetComponent<RectTransform>();
    auto* events = rect->GetComponent<PointerEvents>();
    // The slide is purely vertical, so x is noted first and expected unchanged. The exact
    // comparison after 0.3 s also requires the slide to have finished by then.
    float x = rect->anchoredPosition().x;
    EXPECT_EQ(rect->anchoredPosition().y, GamplayControlsAnim::ReleasedY(name));
    events->OnPointerDown({});
    RunFor(0.3);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(x, GamplayControlsAnim::PressedY(name)));
    events->OnPointerUp({});
    RunFor(0.3);
    EXPECT_EQ(rect->anchoredPosition().y, GamplayControlsAnim::ReleasedY(name));
  }
  EXPECT_EQ(GamplayControlsAnim::PressedY("Left"), 221.0f);
  EXPECT_EQ(GamplayControlsAnim::PressedY("Right"), 211.0f);
  EXPECT_EQ(GamplayControlsAnim::ReleasedY("Handbrake"), 155.0f);
}

}  // namespace
}  // namespace busway
