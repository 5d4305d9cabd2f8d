// The garage as the menu scene lays it out: browsing with the unlock rule,
// the locked-vehicle offer and its reward, the drag to turn, the coin display,
// and the older vehicle choice.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "engine/vehicle/vehicle.h"
#include "game/content/content_loader.h"
#include "game/content/vehicle_figures.h"
#include "game/menus/bus_selection.h"
#include "game/menus/garage_shop.h"
#include "game/menus/garage_scroller.h"
#include "game/menus/show_coins.h"
#include "game/menus/vehicle_selection.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/garage_builder.h"
#include "game/gameplay/gameplay_controller.h"
#include "game/services/cs_utility.h"
#include "game/state/game_constants.h"
#include "game/state/game_state.h"
#include "game/state/pref_keys.h"
#include "sdk/ads/ads.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {

using GC = GameConstants;

class GarageTest : public testing::EngineTest {
 protected:
  // Some tests call this again inside a loop to begin each case from fresh state. Both scenes are
  // registered so that a test can go from the garage into a level, and the menu's builder stores
  // the new camera in the fixture at each load.
  void SetUp() override {
    EngineTest::SetUp();
    ResetGameState();
    const char* source = std::getenv("BUSWAY_SOURCE_DIR");
    // The variable may be unset, and building a string from a null pointer is undefined, so the
    // current directory stands in for it.
    Application::set_setting("assets", std::string(source ? source : ".") + "/data");
    AdNetwork::Get().SetPresenter(std::make_unique<ScriptedPresenter>());
    SceneManager::Register(kMainMenuScene, "MainMenu", [this](Scene&) {
      Canvas* canvas = Canvas::Create("MainMenuCanvas");
      RectTransform::Create("Mainmenu", canvas->gameObject())->Stretch();
      camera = BuildGarage(canvas->gameObject());
    });
    SceneManager::Register(kGameplayScene, "Gameplay", [](Scene&) { BuildGameplayScene(); });
  }

  // The menu scene with the given Classic progress, through its first frame.
  void Open(int unlockedLevel = 1) {
    // Stored before the scene loads, because the garage takes the progress from here when it
    // opens. Calling Open again therefore also resets the progress to its argument.
    PlayerPrefs::SetInt(PrefKeys::UnlockedLevel, unlockedLevel);
    SceneManager::LoadScene(kMainMenuScene);
    Frames(2);
    garage = FindObjectOfType<BusSelection>();
    ASSERT_NE(garage, nullptr);
  }

  // A services object with a rewarded video loaded, as the first-run scene leaves it.
  void StartServices() {
    auto* services = GameObject::Create("Services")->AddComponent<CSUtility>();
    // The lookups and extras that a rewarded video does not need are turned off, leaving one
    // rewarded id. The two seconds give that video time to load.
    services->GetValuesFromFirebase = false;
    services->UseTrippleIDs = false;
    services->EnableCrossPromo = false;
    services->RewardedVideoIdLow = "rewarded";
    services->initCSUtility(true, AdSize::Banner(), 2, false);
    RunFor(2);
    ASSERT_TRUE(services->isRewardedVideoAdAvailable());
  }

  void Click(const std::string& name) {
    // The driver returns an empty string when the press went through and a reason otherwise. It is
    // handed a way to run frames, so the scene moves on during a click.
    std::string error = UiDriver::Click(name, [this](int n) { Frames(n); });
    ASSERT_EQ(error, "") << "pressing " << name;
  }
  static std::string TextOn(const std::string& name) { return Named(name)->GetComponent<Text>()->text(); }
  // Drive and select take presses together, and look it.
  static bool Playable() {
    // The drive button gives the answer, and along the way the select button and the drawn colour
    // are checked against it, so a test asking for this also verifies that the three agree.
    bool play = Named("PlayBtn")->GetComponent<Button>()->interactable();
    EXPECT_EQ(Named("SelectVehicle")->GetComponent<Button>()->interactable(), play) << "select agrees with drive";
    const Image* face = Named("PlayBtn")->GetComponent<Image>();
    EXPECT_EQ(face->drawColor() == face->color(), play) << "drive drawn greyed exactly while it refuses presses";
    return play;
  }
  // The one vehicle model on show; -1 when none or several are.
  int Shown() const {
    int shown = -1;
    for (size_t i = 0; i < garage->Bikes.size(); ++i) {
      if (garage->Bikes[i]->activeSelf()) {
        if (shown >= 0) return -1;
        shown = static_cast<int>(i);
      }
    }
    return shown;
  }
  // With -1 as the default, a key that was never stored differs from a stored vehicle 0.
  static int Stored(std::string_view key) { return PlayerPrefs::GetInt(key, -1); }
  static std::optional<AdKind> OnScreen() {
    auto ad = AdNetwork::Get().onScreen();
    return ad ? std::optional<AdKind>(ad->kind) : std::nullopt;
  }

  BusSelection* garage = nullptr;
  GameObject* camera = nullptr;
};

// ---- browsing ---------------------------------------------------------------------------

TEST_F(GarageTest, ShowsEightDisplayOnlyModels) {
  Open();
  ASSERT_EQ(garage->Bikes.size(), 8u);
  EXPECT_EQ(Shown(), 0);
  for (const Ref<GameObject>& bike : garage->Bikes) {
    // The argument true includes inactive children. It is needed because the models not on show
    // are switched off, and without it they would pass the three absence checks unexamined.
    EXPECT_NE(bike->GetComponentInChildren<MeshRenderer>(true), nullptr) << bike->name();
    EXPECT_EQ(bike->GetComponentInChildren<Rigidbody>(true), nullptr) << bike->name();
    EXPECT_EQ(bike->GetComponentInChildren<Collider>(true), nullptr) << bike->name();
    EXPECT_EQ(bike->GetComponentInChildren<VehicleController>(true), nullptr) << bike->name();
  }
  EXPECT_EQ(camera->name(), "GarageCamera");
  EXPECT_NE(camera->GetComponent<Camera>(), nullptr);
}

TEST_F(GarageTest, BrowsingFollowsTheClassicUnlockRule) {
  struct Case {
    int unlockedLevel;
    int lastUnlocked;
  };
  // Vehicle i opens at level 5 x i. Level 9 reaches 5 but not 10, so vehicle 1 is the last open
  // one; 15 gives vehicle 3 and 35 gives vehicle 7.
  for (Case c : {Case{1, 0}, Case{9, 1}, Case{15, 3}, Case{35, 7}}) {
    SCOPED_TRACE("unlocked level " + std::to_string(c.unlockedLevel));
    SetUp();  // a fresh process for each case
    Open(c.unlockedLevel);
    EXPECT_FALSE(Active("PrevVehicle"));
    for (int i = 1; i <= 7; ++i) {
      Click("NextVehicle");
      SCOPED_TRACE("vehicle " + std::to_string(i));
      EXPECT_EQ(garage->bikeIndex, i);
      EXPECT_EQ(Shown(), i);
      bool unlocked = i <= c.lastUnlocked;
      EXPECT_EQ(Playable(), unlocked);
      EXPECT_EQ(Active("UnlockText"), !unlocked);
      EXPECT_EQ(Active("UnlockTextImage"), !unlocked);
      if (!unlocked) {
        EXPECT_EQ(TextOn("UnlockText"), std::to_string(5 * i));
      }
      // The selection is the last unlocked vehicle shown.
      EXPECT_EQ(Stored(PrefKeys::SelectVehicleID), c.lastUnlocked == 0 ? -1 : std::min(i, c.lastUnlocked));
    }
    EXPECT_FALSE(Active("NextVehicle")) << "no way past the last vehicle";
    // The button is hidden by now, so the handler is called directly to show that the index itself
    // stops at the last vehicle.
    garage->MainMenuButtons("nextB");
    EXPECT_EQ(garage->bikeIndex, 7);
  }
}

TEST_F(GarageTest, TheLockNotesLevelNumberSitsInsideItsBox) {
  Open();
  Click("NextVehicle");
  // Compared as screen rectangles, so the different parents and anchors of the box, the number and
  // the caption do not matter.
  Rect box = Named("UnlockTextImage")->GetComponent<RectTransform>()->screenRect();
  Rect number = Named("UnlockText")->GetComponent<RectTransform>()->screenRect();
  Rect caption = Named("UnlockTextImage")->transform()->Find("Caption")->gameObject()->GetComponent<RectTransform>()
                     ->screenRect();
  for (Rect inner : {number, caption}) {
    EXPECT_GE(inner.x, box.x);
    EXPECT_LE(inner.x + inner.width, box.x + box.width);
    EXPECT_GE(inner.y, box.y);
    EXPECT_LE(inner.y + inner.height, box.y + box.height);
  }
  EXPECT_LE(caption.x + caption.width, number.x) << "the caption stops where the number starts";
}

TEST_F(GarageTest, FreshInstallStoresNoSelectionUntilAnUnlockedVehicleIsShown) {
  Open();
  EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::SelectVehicleID));
  Click("NextVehicle");
  EXPECT_EQ(TextOn("UnlockText"), "5");
  EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::SelectVehicleID));
  // Vehicle 0 was on show from the start without being stored; stepping back onto it is what
  // stores it.
  Click("PrevVehicle");
  EXPECT_EQ(Stored(PrefKeys::SelectVehicleID), 0);
  EXPECT_TRUE(Playable());
  EXPECT_FALSE(Active("UnlockText"));
  // Stepping back from the first vehicle and an unknown button name both leave the index alone.
  garage->MainMenuButtons("prevB");
  garage->MainMenuButtons("sideways");
  EXPECT_EQ(garage->bikeIndex, 0);
}

TEST_F(GarageTest, SelectRefusesALockedVehicle) {
  Open(10);
  Click("NextVehicle");
  Click("SelectVehicle");
  EXPECT_EQ(Stored(PrefKeys::SelectVehicleID), 1);
  EXPECT_EQ(log_->Lines().back(), "1") << "the choice is logged";
  Click("NextVehicle");
  Click("NextVehicle");  // vehicle 3 needs level 15
  // Called directly because the greyed button would not take a click. Level 10 opens vehicles up
  // to 2, so browsing past that one has left 2 as the selection.
  garage->onSelectPressed();
  EXPECT_EQ(Stored(PrefKeys::SelectVehicleID), 2) << "the last unlocked vehicle stays chosen";
  EXPECT_TRUE(Logged("BusSelection: vehicle 3 is locked; the selection stays 2"));
}

TEST_F(GarageTest, ARewardedUnlockHoldsWhateverTheProgress) {
  PlayerPrefs::SetInt(PrefKeys::RewardBike(2), 1);
  Open(1);
  // A reward opens just its own vehicle: 2 is open while 1, which needs less progress, stays
  // locked. Index 8 is one past the last vehicle and counts as locked.
  EXPECT_TRUE(BusSelection::IsUnlocked(2));
  EXPECT_FALSE(BusSelection::IsUnlocked(1));
  EXPECT_FALSE(BusSelection::IsUnlocked(8));
  Click("NextVehicle");
  Click("NextVehicle");
  EXPECT_TRUE(Playable());
  EXPECT_EQ(Stored(PrefKeys::SelectVehicleID), 2);
}

TEST_F(GarageTest, OpensOnTheStoredSelectionKeptInRange) {
  struct Case {
    int stored;
    int unlockedLevel;
    int shown;
    bool playable;
  };
  // Values outside 0 to 7 are brought to the nearest end, so 99 shows 7 and -4 shows 0. Being in
  // range is not enough to be playable: 6 is shown at level 1 but stays locked.
  for (Case c : {Case{3, 15, 3, true}, Case{99, 35, 7, true}, Case{-4, 35, 0, true}, Case{6, 1, 6, false}}) {
    SCOPED_TRACE("stored " + std::to_string(c.stored));
    SetUp();  // a fresh process for each case
    PlayerPrefs::SetInt(PrefKeys::SelectVehicleID, c.stored);
    Open(c.unlockedLevel);
    EXPECT_EQ(GC::UnlockedLevel, c.unlockedLevel);
    EXPECT_EQ(garage->bikeIndex, c.shown);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(Playable(), c.playable);
    EXPECT_EQ(Active("UnlockText"), !c.playable);
    EXPECT_EQ(Stored(PrefKeys::SelectVehicleID), c.stored) << "opening the garage chooses nothing";
  }
}

// ---- the unlock offer ----------------------------------------------------------------------

TEST_F(GarageTest, OfferOpensOnlySteppingForwardWhileAVideoIsReady) {
  Open();
  Click("NextVehicle");
  EXPECT_FALSE(Active("RewardedInterPanel")) << "no services, no offer";
  StartServices();
  Click("NextVehicle");
  ASSERT_TRUE(Active("RewardedInterPanel"));
  EXPECT_TRUE(Active("CarIcon2"));
  EXPECT_FALSE(Active("CarIcon1"));
  Click("NoThanks");
  EXPECT_FALSE(Active("RewardedInterPanel"));
  Click("PrevVehicle");
  EXPECT_FALSE(Active("RewardedInterPanel")) << "stepping back onto a locked vehicle offers nothing";
}

TEST_F(GarageTest, OfferCountsDownInRealTimeThenPlaysTheVideoThatUnlocks) {
  Open();
  StartServices();
  // Game time is stopped for the whole count, so a countdown that ran on scaled time would never
  // move.
  Time::set_timeScale(0);
  Click("NextVehicle");
  ASSERT_TRUE(Active("RewardedInterPanel"));
  // The half second puts the readings in the middle of a count: 5 is read at 0.5 s, 4 at 1.5 s and
  // so on down to 1 at 4.5 s. At 5.5 s the panel has closed and the video is up.
  RunFor(0.5);
  for (int shown = 5; shown >= 1; --shown) {
    EXPECT_EQ(TextOn("UnlockCountdown"), "Ads Starting in " + std::to_string(shown) + " sec");
    EXPECT_EQ(OnScreen(), std::nullopt);
    RunFor(1);
  }
  EXPECT_FALSE(Active("RewardedInterPanel"));
  EXPECT_TRUE(Logged("........."));
  ASSERT_EQ(OnScreen(), AdKind::Rewarded);
  EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::RewardBike(1))) << "nothing before the reward";

  AdNetwork::Get().screen().WatchToEnd();
  Frames(3);
  EXPECT_EQ(Stored(PrefKeys::RewardBike(1)), 1);
  EXPECT_TRUE(Playable());
  EXPECT_FALSE(Active("UnlockText"));
  EXPECT_EQ(Stored(PrefKeys::SelectVehicleID), 1);
}

TEST_F(GarageTest, DecliningOrAnUnwatchedVideoUnlocksNothing) {
  Open();
  StartServices();
  Click("NextVehicle");
  RunFor(2);
  Click("NoThanks");
  EXPECT_FALSE(Active("RewardedInterPanel"));
  // Declined at 2 s, the count would have ended at 5 s. Waiting until 7 s shows that it ends with
  // nothing on screen.
  RunFor(5);
  EXPECT_EQ(OnScreen(), std::nullopt) << "declined: the count ends without a video";

  // Stepping back and forward again brings up a new offer for the same vehicle.
  Click("PrevVehicle");
  Click("NextVehicle");
  // A paid event counts as earned, so only a show without one goes unrewarded.
  ShowEventOrder unpaid;
  unpaid.paid = false;
  // This applies to the next show, so it has to be set before the offer is accepted.
  AdNetwork::Get().screen().set_nextEventOrder(unpaid);
  Click("WatchAd");
  ASSERT_EQ(OnScreen(), AdKind::Rewarded) << "accepting asks at once";
  AdNetwork::Get().screen().Close();
  RunFor(6);
  EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::RewardBike(1)));
  EXPECT_EQ(OnScreen(), std::nullopt) << "an accepted offer does not ask again when its count ends";
}

TEST_F(GarageTest, ASecondOfferStopsTheFirstCountdown) {
  Open();
  StartServices();
  Click("NextVehicle");
  RunFor(2);
  Click("NoThanks");
  Click("NextVehicle");  // a fresh offer for vehicle 2
  ASSERT_TRUE(Active("RewardedInterPanel"));
  // The first count started about 2 s before the second, so it would have ended about 3 s into
  // this wait. The second count has by then used three full seconds of its five and reads 2; two
  // more seconds bring it to 5.5 s and the video.
  RunFor(3.5);  // past where the first count would have ended
  EXPECT_EQ(OnScreen(), std::nullopt);
  EXPECT_EQ(TextOn("UnlockCountdown"), "Ads Starting in 2 sec");
  RunFor(2);
  ASSERT_EQ(OnScreen(), AdKind::Rewarded);
  AdNetwork::Get().screen().WatchToEnd();
  Frames(3);
  EXPECT_EQ(Stored(PrefKeys::RewardBike(2)), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::RewardBike(1)));
}

TEST_F(GarageTest, TheRewardGoesToTheVehicleTheOfferWasFor) {
  // Browsing on while the video plays, or leaving the menu, takes nothing away.
  for (bool leaveTheMenu : {false, true}) {
    SCOPED_TRACE(leaveTheMenu ? "left the menu" : "browsed on");
    SetUp();  // a fresh process for each case
    Open();
    StartServices();
    Click("NextVehicle");
    Click("WatchAd");
    ASSERT_EQ(OnScreen(), AdKind::Rewarded);
    if (leaveTheMenu) {
      // Loading the level destroys the garage, so the fixture's pointer must not be used on this
      // path. The checks that need the garage are therefore kept to the other case.
      SceneManager::LoadScene(kGameplayScene);
      Frames(2);
      ASSERT_EQ(FindObjectOfType<BusSelection>(), nullptr);
    } else {
      garage->MainMenuButtons("nextB");
    }
    AdNetwork::Get().screen().WatchToEnd();
    Frames(3);
    EXPECT_EQ(Stored(PrefKeys::RewardBike(1)), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::RewardBike(2)));
    if (!leaveTheMenu) {
      EXPECT_EQ(Shown(), 2) << "the vehicle on show stays on show";
      EXPECT_FALSE(Playable()) << "and stays locked";
      EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::SelectVehicleID));
    }
  }
}

// ---- the chosen vehicle is the one driven --------------------------------------------------

TEST_F(GarageTest, TheNextLevelDrivesTheVehicleChosenInTheGarage) {
  Open(10);
  Click("NextVehicle");
  Click("NextVehicle");
  Click("PlayBtn");
  SceneManager::LoadScene(kGameplayScene);
  Frames(2);
  GameplayController* gameplay = GameplayController::Instance();
  ASSERT_NE(gameplay, nullptr);
  ASSERT_TRUE(gameplay->currentVehicle);
  // The name counts from one, so vehicle index 2 is "Vehicle 03". It is compared as a prefix,
  // leaving room for a suffix.
  EXPECT_EQ(gameplay->currentVehicle->name().rfind("Vehicle 03", 0), 0u) << gameplay->currentVehicle->name();
}

// ---- what the garage shows and sells ---------------------------------------------------------

class GarageShopTest : public GarageTest {
 protected:
  GarageShop& Shop() { return *garage->GetComponent<GarageShop>(); }
  // The colour the model on show is drawn in, on its body's shell.
  Color ShellOf(int vehicle) const {
    // Works for a hidden model too, since the path is followed from the model's own transform. It
    // needs a child "Body/Shell" with a renderer.
    Transform* shell = garage->Bikes[static_cast<size_t>(vehicle)]->transform()->Find("Body/Shell");
    return shell->gameObject()->GetComponent<MeshRenderer>()->sharedMaterial()->color();
  }
  static bool Interactable(const std::string& name) { return Named(name)->GetComponent<Button>()->interactable(); }
};

TEST(GarageBars, ComeFromTheDriveDataSpreadOverTheGarage) {
  std::vector<VehicleData> vehicles(3);
  vehicles[0].topSpeedKmh = 120, vehicles[0].length = 6;                    // fast and small
  vehicles[1].topSpeedKmh = 80, vehicles[1].length = 12;                    // slow and long
  vehicles[2].topSpeedKmh = 100, vehicles[2].length = 9;
  vehicles[1].steerLock = 30;                                               // turns widest
  std::vector<VehicleBars> bars = GarageBars(vehicles);
  // The lowest figure maps to 0.15 and the highest to 1, with the rest in between: 100 km/h is
  // halfway from 80 to 120, so its bar is 0.15 + 0.85 x 0.5 = 0.575. The indices are speed,
  // acceleration, turning and size, in that order.
  EXPECT_FLOAT_EQ(bars[0].value[0], 1.0f);
  EXPECT_FLOAT_EQ(bars[1].value[0], 0.15f);
  EXPECT_NEAR(bars[2].value[0], 0.575f, 1e-5f);
  EXPECT_FLOAT_EQ(bars[1].value[3], 1.0f) << "the longest is the biggest";
  EXPECT_FLOAT_EQ(bars[1].value[2], 0.15f);
  EXPECT_FLOAT_EQ(bars[0].value[1], 0.6f) << "all alike: no end of a range to show";
}

TEST_F(GarageShopTest, EveryVehicleShowsItsNameAndBarsAndALockedOneIsDimmedUnderTheLock) {
  Open();
  EXPECT_EQ(TextOn("VehicleName"), "City Bus");
  EXPECT_FALSE(Active("LockSign"));
  // Read while vehicle 0 is on show, before vehicle 1 is dimmed for being locked, so that it can
  // serve as the undimmed reference.
  Color own = ShellOf(1);
  Click("NextVehicle");
  EXPECT_EQ(TextOn("VehicleName"), "School Bus");
  EXPECT_TRUE(Active("LockSign"));
  EXPECT_LT(ShellOf(1).r, own.r * 0.5f) << "drawn dimmed while locked";
  // The expected widths are worked out from the same data file through the same function, so they
  // follow any change to the vehicles.
  std::vector<VehicleBars> bars = GarageBars(LoadVehicles(Application::setting("assets") + "/vehicles.json").value);
  const char* names[] = {"SpeedBar", "AccelerationBar", "TurningBar", "SizeBar"};
  for (int b = 0; b < VehicleBars::kCount; ++b) {
    EXPECT_FLOAT_EQ(Named(names[b])->GetComponent<RectTransform>()->sizeDelta().x, Shop().barLength * bars[1].value[b])
        << names[b];
  }
  GC::GarageOn = false;  // a panel (modes, levels, settings) over the garage
  Frames(1);
  EXPECT_FALSE(Active("VehicleName"));
  EXPECT_FALSE(Active("LockSign"));
}

TEST_F(GarageShopTest, ABalanceAtThePriceBuysTheLockedVehicleForGood) {
  // The balance is exactly the price, which makes this the smallest amount that can buy the
  // vehicle and leaves 0 behind.
  PlayerPrefs::SetInt(GC::coins, 300);  // the School Bus's price
  Open();
  Click("NextVehicle");
  EXPECT_EQ(TextOn("PriceText"), "300 COINS");
  EXPECT_TRUE(Interactable("BuyVehicle"));
  Color dimmed = ShellOf(1);
  Click("BuyVehicle");
  EXPECT_EQ(Stored(GC::coins), 0);
  EXPECT_EQ(Stored(PrefKeys::BoughtBike(1)), 1);
  EXPECT_EQ(Stored(PrefKeys::SelectVehicleID), 1) << "bought and shown: the next level drives it";
  EXPECT_FALSE(Active("LockSign"));
  EXPECT_FALSE(Active("BuyVehicle"));
  EXPECT_GT(ShellOf(1).r, dimmed.r * 2);
  EXPECT_TRUE(Playable());
  // The button is gone after the purchase, so the shop is called directly.
  Shop().BuyVehicle();  // a second press: nothing more is taken
  EXPECT_EQ(Stored(GC::coins), 0);

  // Open stores level 1 again, so progress cannot be what opens vehicle 1 here; the stored
  // purchase is.
  Open();  // the next visit opens on it, still open
  EXPECT_EQ(Shown(), 1);
  EXPECT_TRUE(Playable());
  EXPECT_FALSE(Active("LockSign"));
}

TEST_F(GarageShopTest, AShortBalanceLeavesBuyGreyedAndTakesNothing) {
  PlayerPrefs::SetInt(GC::coins, 299);
  Open();
  Click("NextVehicle");
  EXPECT_TRUE(Active("BuyVehicle"));
  EXPECT_FALSE(Interactable("BuyVehicle"));
  // Calling past the greyed button shows that the shop checks the balance itself and does not rely
  // on the button being disabled.
  Shop().BuyVehicle();
  EXPECT_EQ(Stored(GC::coins), 299);
  EXPECT_EQ(Stored(PrefKeys::BoughtBike(1)), -1);
  EXPECT_FALSE(Playable());
  // One frame is enough for the button to follow the new balance, without browsing away and back.
  PlayerPrefs::SetInt(GC::coins, 400);  // a reward paid while the garage is open
  Frames(1);
  EXPECT_TRUE(Interactable("BuyVehicle"));
}

TEST_F(GarageShopTest, APaintIsBoughtOnceAndWornInTheGarageAndInTheLevel) {
  PlayerPrefs::SetInt(GC::coins, 400);
  Open();
  Color own = ShellOf(0);
  Click("PaintNext");
  EXPECT_EQ(TextOn("PaintName"), "Signal Red");
  EXPECT_EQ(Shop().BuyPaintCaption(), "BUY 150");
  // Kept as the colour expected on the bus in the level at the end of the test.
  Color red = ShellOf(0);
  EXPECT_NE(red, own) << "shown on the model before it is bought";
  Click("BuyPaint");
  EXPECT_EQ(Stored(GC::coins), 250);
  EXPECT_EQ(Stored(PrefKeys::Paint(0)), 1);
  EXPECT_EQ(Shop().BuyPaintCaption(), "IN USE");
  EXPECT_FALSE(Interactable("BuyPaint"));
  Click("PaintPrev");
  EXPECT_EQ(Shop().BuyPaintCaption(), "USE") << "the own colour is never paid for";
  Click("BuyPaint");
  EXPECT_EQ(Stored(PrefKeys::Paint(0)), 0);
  Click("PaintNext");
  EXPECT_EQ(Shop().BuyPaintCaption(), "USE") << "bought once, kept";
  Click("BuyPaint");
  // Three presses of this button cost one price in all: 400 - 150 = 250. Going back to the own
  // colour and returning to the red are both free.
  EXPECT_EQ(Stored(GC::coins), 250);

  SceneManager::LoadScene(kGameplayScene);
  Frames(2);
  GameObject& bus = *GameplayController::Instance()->currentVehicle;
  EXPECT_EQ(bus.transform()->Find("Body/Shell")->gameObject()->GetComponent<MeshRenderer>()->sharedMaterial()->color(),
            red);
}

TEST_F(GarageShopTest, StoredPaintsOutOfRangeAreClamped) {
  const struct {
    int stored;
    // Above the list the last paint is taken, and below it the vehicle's own colour, which has
    // index 0. Both read "IN USE" because the clamped value counts as the one worn.
    const char* shown;
  } cases[] = {{99, "Graphite"}, {-4, "OWN COLOUR"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    PlayerPrefs::SetInt(PrefKeys::Paint(0), c.stored);
    Open();
    EXPECT_EQ(TextOn("PaintName"), c.shown);
    EXPECT_EQ(Shop().BuyPaintCaption(), "IN USE");
    EXPECT_EQ(Stored(PrefKeys::Paint(0)), c.stored) << "read in range, not rewritten";
  }
}

// ---- drag to turn --------------------------------------------------------------------------

class GarageDragTest : public GarageTest {
 protected:
  // The turning is applied to the camera's parent, so the yaw is read there and not from the
  // camera itself.
  float Yaw() const { return camera->transform()->parent()->eulerAngles().y; }
  float Fov() const { return camera->GetComponent<Camera>()->fieldOfView(); }
  float Alpha() const { return camera->GetComponent<GarageScroller>()->canvasGroup->alpha(); }
  // Holds the pointer for `frames` frames, moving `pixels` to the right each frame.
  void Drag(int frames, float pixels) {
    // The button stays down when this returns, so drags can be chained into one long press;
    // Release ends it. The pointer keeps its position between calls.
    Input::state().FeedPointerButton(true);
    for (int f = 0; f < frames; ++f) {
      pointer_.x += pixels;
      Input::state().FeedPointerPosition(pointer_);
      Frames(1);
    }
  }
  void Release() {
    Input::state().FeedPointerButton(false);
    Frames(1);
  }
  Vector2 pointer_{960, 540};
};

TEST_F(GarageDragTest, DraggingTurnsTheRigAndZoomsInWhileHeld) {
  GC::GarageOn = true;
  Open();
  // The position is fed before the button goes down, so the first dragged frame moves by the
  // drag's own pixels and not from wherever the pointer was before.
  Input::state().FeedPointerPosition(pointer_);
  Frames(60);
  float idle = Yaw();
  EXPECT_GT(idle, 0.5f) << "the rig idles round on its own";
  EXPECT_NEAR(Fov(), 70.0f, 0.01f);

  // A view left wider than the garage's range snaps into it at the press.
  camera->GetComponent<Camera>()->set_fieldOfView(90);
  float before = Yaw();
  Drag(1, 40);
  EXPECT_LE(Fov(), 70.0f);
  Drag(19, 40);  // 4 on the axis: clamped to 2
  // The difference is taken as a signed angle, so a turn that passes from 359 to 0 degrees still
  // counts as a small step.
  float turned = Mathf::DeltaAngle(before, Yaw());
  EXPECT_GT(turned, 20.0f);
  EXPECT_LT(Fov(), 70.0f);
  EXPECT_GT(Fov(), 60.0f);
  // With the axis held to 2, a limit of 20 means a drag gain of 10.
  float x = camera->GetComponent<GarageScroller>()->x;
  EXPECT_GT(x, 1.0f);
  EXPECT_LE(x, 20.0f) << "the axis is clamped to 2 x the drag gain";

  // The turning speed is eased toward the drag, so it needs a good number of frames to pass
  // through zero and settle on the other side.
  Drag(60, -40);
  EXPECT_LT(camera->GetComponent<GarageScroller>()->x, -1.0f) << "dragging back turns the other way";
  Release();
  Frames(300);
  EXPECT_NEAR(camera->GetComponent<GarageScroller>()->x, 0.1f, 0.01f) << "back to idling once released";
  EXPECT_NEAR(Fov(), 70.0f, 0.1f);
}

TEST_F(GarageDragTest, ALongPressFadesTheMenuUntilReleased) {
  GC::GarageOn = true;
  Open();
  Input::state().FeedPointerPosition(pointer_);
  Frames(1);
  // The frames after the release matter as well: a fade that the short press had set off would
  // show in the exact comparison with 1.
  Drag(25, 0);  // under half a second: no fade
  Release();
  Frames(40);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  Drag(70, 0);
  EXPECT_LT(Alpha(), 0.05f) << "held past half a second";
  Release();
  Frames(40);
  EXPECT_GT(Alpha(), 0.95f);
}

TEST_F(GarageDragTest, NothingTurnsWhileTheGarageIsOff) {
  Open();
  // Switched off once the scene is up and before the yaw is read. The rig also idles round on its
  // own, so an unchanged yaw shows that both the drag and the idling have stopped.
  GC::GarageOn = false;
  float yaw = Yaw();
  Input::state().FeedPointerPosition(pointer_);
  Drag(60, 30);
  Release();
  EXPECT_FLOAT_EQ(Yaw(), yaw);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
}

// ---- coins and the older vehicle choice ----------------------------------------------------

TEST_F(GarageTest, CoinDisplayStartsAtAHundredAndShowsTheStoredBalance) {
  Open();
  EXPECT_EQ(TextOn("CoinsText"), "100");
  EXPECT_EQ(Stored(GC::coins), 100);
  // Writing the stored value does not change the text by itself; updateCoins is what reads it
  // again.
  PlayerPrefs::SetInt(GC::coins, 250);
  FindObjectOfType<showCoins>()->updateCoins();
  EXPECT_EQ(TextOn("CoinsText"), "250");
  // Switching the object off and on runs its enabling again, which must not put the starting 100
  // back over an existing balance.
  Named("CoinsText")->SetActive(false);
  Named("CoinsText")->SetActive(true);
  EXPECT_EQ(TextOn("CoinsText"), "250") << "a balance already there is kept";
}

TEST_F(GarageTest, TheLargestBalanceFitsOnOneLineInsideTheScreen) {
  // The largest 32-bit value has ten digits, the longest a balance can get.
  PlayerPrefs::SetInt(GC::coins, 2147483647);
  Open();
  ASSERT_EQ(TextOn("CoinsText"), "2147483647");
  const Text* coins = Named("CoinsText")->GetComponent<Text>();
  Rect box = Named("CoinsText")->GetComponent<RectTransform>()->screenRect();
  Rect icon = Named("CoinIcon")->GetComponent<RectTransform>()->screenRect();
  // The window's font draws a digit 0.64 of its size wide; the box must hold
  // ten of them or the window wraps the balance onto a second line.
  float scale = Named("CoinsText")->GetComponent<RectTransform>()->screenScale().x;
  EXPECT_GE(box.width, 10 * 0.64f * static_cast<float>(coins->fontSize()) * scale);
  EXPECT_LE(box.x + box.width, static_cast<float>(Screen::width()));
  EXPECT_GE(box.x, icon.x + icon.width) << "clear of the coin icon";
}

TEST_F(GarageTest, OlderVehicleChoiceShowsItsIndicatorForVehicleOne) {
  EmptyScene();
  GameObject* indicator = GameObject::Create("Selectbus1");
  auto* choice = GameObject::Create("Choice")->AddComponent<VehicleSelection>();
  choice->Selectbus1 = indicator;
  // The order matters. Vehicle 1 shows the indicator and 0 hides it, while 2 leaves it as it was:
  // shown after 1, hidden after 0.
  for (auto [vehicle, shown] : {std::pair{1, true}, std::pair{2, true}, std::pair{0, false}, std::pair{2, false}}) {
    GC::CurrentVehicle = vehicle;
    choice->hideButton();
    EXPECT_EQ(indicator->activeSelf(), shown) << "vehicle " << vehicle;
  }
  GC::CurrentVehicle = 1;
  // What gets stored is the current vehicle, 1, and not the 5 passed in.
  choice->SelectVehicle(5);
  EXPECT_EQ(Stored(PrefKeys::CurrentVehicle), 1);
  EXPECT_TRUE(indicator->activeSelf());
}

}  // namespace
}  // namespace busway
