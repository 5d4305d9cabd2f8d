/*
 * Calls the trigger and collision handlers of a level's dressing directly, with colliders and
 * contacts made by hand, so no body has to be driven into another. Tagged makes the object that is
 * met and ContactWith wraps it as a collision; the handlers then tell a player, an arrow or a wall
 * apart by its tag. The floor tests work differently: preferences and constants are set first,
 * then one frame runs in which ChangeFloor picks its material. Results are read back from the
 * components, the stored preferences and the log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/presentation/change_floor.h"
#include "game/presentation/hide_arrow.h"
#include "game/presentation/level_triggers.h"
#include "game/presentation/object_transparent_trigger.h"
#include "game/presentation/s2.h"
#include "game/presentation/stop_animation.h"
#include "game/state/game_constants.h"
#include "game/state/game_state.h"
#include "game/state/pref_keys.h"
#include "game/content/level_route.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {

class LevelTriggersTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ResetGameState();
    EmptyScene();
  }
  // The counter goes up while the name is built and the position uses the new value, so the first
  // object of a test stands at x = 110 and the second at 120. The number also keeps names apart
  // when a tag is used twice.
  GameObject* Tagged(const std::string& tag) {
    GameObject* o = GameObject::Create(tag + std::to_string(++made_));
    o->set_tag(tag);
    o->transform()->set_position({100.0f + 10.0f * made_, 0, 0});  // clear of anything the physics would touch
    o->AddComponent<BoxCollider>();
    return o;
  }
  // Fills a single contact, with a zero normal for handlers whose test doesn't depend on
  // direction. The object must already have a collider, as those from Tagged do, because the
  // collision refers to it.
  static Collision ContactWith(GameObject* other, Vector3 normal = {}) {
    Collision c;
    c.collider = other->GetComponent<Collider>();
    c.contacts[0].normal = normal;
    c.contactCount = 1;
    return c;
  }
  int made_ = 0;
};

TEST_F(LevelTriggersTest, ThePlayerSeesThroughTheBuildingWhileUnderIt) {
  // Kept in a local so the test can still look at the shared material after the renderer has
  // changed its colour.
  auto look = std::make_shared<Material>("Building", Color(0.7f, 0.5f, 0.4f, 1.0f));
  GameObject* building = GameObject::Create("Building");
  auto* renderer = building->AddComponent<MeshRenderer>();
  renderer->set_sharedMaterial(look);
  GameObject* under = GameObject::Create("TransparentTrigger");
  // The trigger sits on a child without a renderer of its own; the one it fades is found on the
  // parent.
  under->transform()->SetParent(building->transform());
  auto* trigger = under->AddComponent<ObjectTransparentTrigger>();

  trigger->OnTriggerEnter(*Tagged("Hurdle")->GetComponent<Collider>());
  EXPECT_EQ(renderer->sharedMaterial()->color().a, 1.0f) << "only the player";
  Collider& player = *Tagged("Player")->GetComponent<Collider>();
  trigger->OnTriggerEnter(player);
  // Only the alpha changes, from 1 to 0.35. The renderer is on a copy of its own by now, which is
  // why the shared material checked next still has alpha 1.
  EXPECT_EQ(renderer->material().color(), Color(0.7f, 0.5f, 0.4f, 0.35f));
  EXPECT_EQ(look->color().a, 1.0f) << "buildings sharing the look stay solid";
  trigger->OnTriggerExit(player);
  EXPECT_EQ(renderer->material().color(), Color(0.7f, 0.5f, 0.4f, 1.0f));

  GameObject* loose = GameObject::Create("LooseTrigger");
  loose->AddComponent<ObjectTransparentTrigger>()->OnTriggerEnter(player);  // no parent renderer: nothing to do
}

TEST_F(LevelTriggersTest, OnlyArrowsAreHidden) {
  // The component sits on the bus and switches off the object it meets, not its owner. The log
  // line comes with the hiding, so meeting a cone must leave none.
  auto* hide = GameObject::Create("Bus")->AddComponent<HideArrow>();
  GameObject* cone = Tagged("Hurdle");
  hide->OnTriggerEnter(*cone->GetComponent<Collider>());
  EXPECT_TRUE(cone->activeSelf());
  EXPECT_FALSE(Logged("Arrows Hidden"));
  GameObject* arrow = Tagged("Arrow");
  hide->OnTriggerEnter(*arrow->GetComponent<Collider>());
  EXPECT_FALSE(arrow->activeSelf());
  EXPECT_TRUE(Logged("Arrows Hidden"));
}

// One row of the floor table: what is stored and which level is selected, then the look shown and
// the value the store should be left with.
struct FloorCase {
  int stored;       // -1: nothing stored
  int selected;
  int shown;        // index of the material the floor ends with
  int storedAfter;  // -1: nothing stored
};

// Joins the level fixture with the parameter interface that TEST_P needs, so each row starts from
// a reset state and an empty scene.
class ChangeFloorTest : public LevelTriggersTest, public ::testing::WithParamInterface<FloorCase> {};

TEST_P(ChangeFloorTest, EveryThirdLevelMovesTheFloorOn) {
  const FloorCase& c = GetParam();
  if (c.stored >= 0) PlayerPrefs::SetInt(PrefKeys::CurrentFloor, c.stored);
  // The level, the vehicle and the stored floor must be set before the frame below, which is when
  // the floor is chosen.
  GameConstants::SelectedLevel = c.selected;
  GameConstants::VehicleID = 3;
  GameObject* floor = GameObject::Create("Floor");
  floor->AddComponent<MeshRenderer>(PrimitiveType::Plane);
  auto* changer = GameObject::Create("Level")->AddComponent<ChangeFloor>();
  changer->floorMat = FloorMaterials();
  changer->Floor = floor;
  bool storedBefore = c.stored >= 0;
  Frames(1);
  EXPECT_EQ(floor->GetComponent<MeshRenderer>()->sharedMaterial(), changer->floorMat[c.shown]);
  EXPECT_EQ(changer->CurFloor, c.shown);
  // When the floor doesn't move on, the store must be left alone, even if its value is out of
  // range: a stored 9 shows look 5 and still reads 9 afterwards.
  if (c.storedAfter < 0) {
    EXPECT_EQ(PlayerPrefs::HasKey(PrefKeys::CurrentFloor), storedBefore);
    if (storedBefore) {
      EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::CurrentFloor), c.stored);
    }
  } else {
    // The fallback of -1 makes a missing key fail the row that expects 0, where a fallback of 0
    // would hide it.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::CurrentFloor, -1), c.storedAfter);
  }
  EXPECT_TRUE(Logged("selected Level: " + std::to_string(c.selected)));
}

// A level of another look than day keeps its own floor: no round of floor looks.
TEST_F(LevelTriggersTest, OnlyDayLevelsTakeTheRoundOfFloors) {
  for (LevelLook look : {LevelLook::Day, LevelLook::Port}) {
    GameObject* root = GameObject::Create("Level");
    root->AddComponent<LevelRoute>()->look = look;
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetParent(root->transform(), false);
    AddLevelTriggers(*root);
    // Asks the root at hand instead of searching by name, since both rounds leave an object called
    // "Level" in the scene.
    EXPECT_EQ(root->GetComponent<ChangeFloor>() != nullptr, look == LevelLook::Day) << LevelLookName(look);
  }
}

// The looks run from 0 to 5. A stored value is brought into range before the step: -4 becomes 0
// and level 9 moves it to 1. Stepping the other way round would give -3 and end at 0. From 5,
// level 6 steps past the end and back to 0.
INSTANTIATE_TEST_SUITE_P(Floors, ChangeFloorTest,
                         ::testing::Values(FloorCase{5, 6, 0, 0},     // wraps from the last look
                                           FloorCase{2, 3, 3, 3},     // a multiple of three moves on
                                           FloorCase{2, 4, 2, -1},    // others keep it
                                           FloorCase{-1, 0, 0, -1},   // level 0 is no multiple
                                           FloorCase{9, 1, 5, -1},    // out of range: the last look
                                           FloorCase{-4, 9, 1, 1}));  // below range: the first, then on

TEST_F(LevelTriggersTest, TheFloorLogsItsStartingLook) {
  PlayerPrefs::SetInt(PrefKeys::CurrentFloor, 4);
  GameConstants::VehicleID = 2;
  GameObject* floor = GameObject::Create("Floor");
  floor->AddComponent<MeshRenderer>();
  auto* changer = GameObject::Create("Level")->AddComponent<ChangeFloor>();
  changer->floorMat = FloorMaterials();
  changer->Floor = floor;
  Frames(1);
  // The floor index 4 and the vehicle number 2 are written with nothing between them, hence "42".
  EXPECT_TRUE(Logged("Current Floor42<<<<<<<<<<<"));
}

TEST_F(LevelTriggersTest, ThePlayerFreezesASpinningSign) {
  GameObject* sign = GameObject::Create("SpinningSign");
  // A quarter turn each second, looped, so the rotation differs between two looks ten frames apart
  // for as long as the clip runs.
  AnimationClip spin("Spin", WrapMode::Loop);
  spin.AddKey({0, {}, Quaternion::Euler(0, 0, 0), {1, 1, 1}});
  spin.AddKey({1, {}, Quaternion::Euler(0, 90, 0), {1, 1, 1}});
  auto* animation = sign->AddComponent<Animation>();
  animation->AddClip(spin);
  animation->Play();
  // The Animation component does the turning; the Animator is here so the test can see that the
  // same touch disables it too.
  sign->AddComponent<Animator>();
  auto* stop = sign->AddComponent<stopAnimation>();
  stop->OnCollisionEnter(ContactWith(Tagged("Hurdle")));
  Frames(10);
  Quaternion before = sign->transform()->localRotation();
  Frames(10);
  EXPECT_NE(sign->transform()->localRotation(), before) << "still spinning after another object's touch";
  stop->OnCollisionEnter(ContactWith(Tagged("Player")));
  // Read again after the player's touch, because the sign kept turning during the frames since the
  // last reading.
  before = sign->transform()->localRotation();
  Frames(10);
  EXPECT_EQ(sign->transform()->localRotation(), before);
  EXPECT_FALSE(sign->GetComponent<Animator>()->enabled());
}

// A ball with both companions and both sounds in place, as the handler uses them on a hit. The
// companions are separate objects, so the tests can look for them by name once they should be
// gone.
class BallToyTest : public LevelTriggersTest {
 protected:
  void SetUp() override {
    LevelTriggersTest::SetUp();
    ball_ = GameObject::Create("Ball");
    ball_->AddComponent<SphereCollider>();
    ball_->AddComponent<Rigidbody>();
    toy_ = ball_->AddComponent<S2>();
    toy_->ball1 = GameObject::Create("Ball1");
    toy_->ball2 = GameObject::Create("Ball2");
    toy_->sound1 = ball_->AddComponent<AudioSource>();
    toy_->sound2 = GameObject::Create("HitSound")->AddComponent<AudioSource>();
    // With playing on awake turned off, a source that is playing later can only have been started
    // by a hit.
    toy_->sound1->playOnAwake = toy_->sound2->playOnAwake = false;
    toy_->sound1->set_clip(ClipLibrary::Get("click"));
    toy_->sound2->set_clip(ClipLibrary::Get("gulp"));
    Frames(1);
  }
  GameObject* ball_ = nullptr;
  S2* toy_ = nullptr;
};

TEST_F(BallToyTest, TheFifthHitTakesBothCompanionsAway) {
  GameObject* bus = Tagged("Player");
  for (int hit = 1; hit <= 4; ++hit) toy_->OnCollisionEnter(ContactWith(bus));
  EXPECT_TRUE(toy_->sound2->isPlaying());
  // Frames run after the fourth hit so that a removal started too early would have taken effect
  // before the check.
  Frames(2);
  EXPECT_TRUE(GameObject::Find("Ball1"));
  toy_->OnCollisionEnter(ContactWith(bus));
  Frames(1);
  EXPECT_FALSE(GameObject::Find("Ball1"));
  EXPECT_FALSE(GameObject::Find("Ball2"));
  toy_->OnCollisionEnter(ContactWith(bus));
  Frames(2);  // the sixth hit: companions already gone, nothing to do
  // The count goes on past five, so the removal belongs to the fifth hit alone and later ones must
  // cope without the companions.
  EXPECT_EQ(toy_->collisionCount, 6);
}

TEST_F(BallToyTest, ItSpringsAwayFromAWall) {
  // The push follows the horizontal part of the normal, scaled to length 1: (-3, 4) has length 5,
  // giving -0.6 and 0.8. If the height of 0.5 counted in the length, x would be about -0.597 and
  // miss the tolerance. A wall plays the first sound and isn't counted as a hit.
  toy_->OnCollisionEnter(ContactWith(Tagged("Wall"), {-3, 0.5f, 4}));
  EXPECT_NEAR(ball_->GetComponent<Rigidbody>()->velocity().x, -0.6f, 1e-4);
  EXPECT_NEAR(ball_->GetComponent<Rigidbody>()->velocity().z, 0.8f, 1e-4);
  EXPECT_TRUE(toy_->sound1->isPlaying());
  EXPECT_EQ(toy_->collisionCount, 0);
}

}  // namespace
}  // namespace busway
