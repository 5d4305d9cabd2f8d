/*
 * Registers scenes by index and name, loads them, and checks when a change takes effect, what goes
 * with the old scene and what stays. A registered scene is a callback that creates its objects,
 * and a load is only carried out by later frames, so Frames has to run between asking for a scene
 * and looking for its objects. Marker counts destructions in a static member shared by all its
 * instances, which SetUp resets for each test.
 */
#include <gtest/gtest.h>

#include "tests/support/fresh_process.h"

namespace busway {
namespace {

struct Marker : Component {
  static inline int destroyed = 0;
  void OnDestroy() override { ++destroyed; }
};

class ScenesTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Marker::destroyed = 0;
    SceneManager::Register(0, "Zero", [](Scene&) { GameObject::Create("InZero")->AddComponent<Marker>(); });
    SceneManager::Register(1, "One", [](Scene&) { GameObject::Create("InOne"); });
  }
};

TEST_F(ScenesTest, LoadingTakesEffectNextFrameAndDestroysTheOldScene) {
  SceneManager::LoadScene(0);
  // The call only records the request; the callback has not run yet.
  EXPECT_EQ(GameObject::Find("InZero"), nullptr);
  Frames(1);
  ASSERT_NE(GameObject::Find("InZero"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Zero");
  SceneManager::LoadScene("One");
  Frames(1);
  EXPECT_EQ(GameObject::Find("InZero"), nullptr);
  EXPECT_EQ(Marker::destroyed, 1);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
}

TEST_F(ScenesTest, UnknownScenesAreRefusedAndTheCurrentOneStays) {
  SceneManager::LoadScene(0);
  Frames(1);
  EXPECT_FALSE(SceneManager::LoadScene(7));
  EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
  EXPECT_EQ(SceneManager::LoadSceneAsync(9), nullptr);
  // Two frames, because an async load needs that many to finish: a request wrongly accepted would
  // have shown by then.
  Frames(2);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
  EXPECT_TRUE(Logged("build index 7 is not registered"));
  EXPECT_TRUE(Logged("'Nowhere' is not registered"));
}

TEST_F(ScenesTest, AsyncLoadCompletesInALaterFrame) {
  SceneManager::LoadScene(0);
  Frames(1);
  auto op = SceneManager::LoadSceneAsync(1);
  ASSERT_NE(op, nullptr);
  Frames(1);
  // Where a plain LoadScene is done after one frame, the async load still leaves the old scene
  // active here and switches in the second.
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
  Frames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
}

struct Woken : Component {
  bool awake = false;
  void Awake() override { awake = true; }
};

// Leaves the scene's set of roots during Awake, while that set is being walked. "Services" is
// created before "Next", so a walk by plain index would step over "Next" once the first root is
// gone.
struct SurvivesInAwake : Component {
  void Awake() override { DontDestroyOnLoad(gameObject()); }
};

TEST_F(ScenesTest, ARootLeavingTheSceneWhileWakingDoesNotSkipTheNext) {
  SceneManager::Register(2, "Two", [](Scene&) {
    GameObject::Create("Services")->AddComponent<SurvivesInAwake>();
    GameObject::Create("Next")->AddComponent<Woken>();
  });
  SceneManager::LoadScene(2);
  Frames(1);
  auto* next = GameObject::Find("Next");
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->GetComponent<Woken>()->awake) << "the root after the one that left was skipped";
  EXPECT_EQ(GameObject::Find("Services")->scene(), &World::Get().persistentScene());
}

TEST_F(ScenesTest, SurvivorsOutliveSceneChanges) {
  SceneManager::LoadScene(0);
  Frames(1);
  GameObject* keeper = GameObject::Create("Keeper");
  // Two markers now exist, this one and the one in "InZero". Only the latter may be counted as
  // destroyed after the change.
  keeper->AddComponent<Marker>();
  DontDestroyOnLoad(keeper);
  SceneManager::LoadScene(1);
  Frames(1);
  EXPECT_EQ(GameObject::Find("Keeper"), keeper);
  EXPECT_NE(FindObjectOfType<Marker>(), nullptr);
  EXPECT_EQ(Marker::destroyed, 1) << "only the scene's own marker went";
}

}  // namespace
}  // namespace busway
