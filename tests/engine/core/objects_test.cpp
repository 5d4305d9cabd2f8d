/*
 * Runs small scenes a few frames at a time and checks the life of objects and components. Most
 * tests create objects, let Frames drive the hooks and then read a journal of hook names or a
 * count of updates. They pin down the order of hooks, what happens when the tree changes while it
 * is being walked, destruction and the references that notice it, templates and their copies,
 * parenting, and searches by name, tag and type. SetUp gives each test an empty scene, and an
 * object made outside a builder is awake as soon as it is created.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "tests/support/fresh_process.h"

namespace busway {
namespace {
using testing::EngineTest;

// Records every hook it receives into a shared journal.
struct Journal : Component {
  // Null until a test sets it, and hooks that run before that are dropped without a trace.
  std::vector<std::string>* out = nullptr;
  std::string id;
  void Note(const char* what) { if (out) out->push_back(id + ":" + what); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

// Overrides no hook, so its hook mask must be 0 and the frame walk can pass it by.
struct Quiet : Component {};

// Overrides Update alone; the count shows how many frames reached the component.
struct Counter : Component {
  int updates = 0;
  void Update() override { ++updates; }
};

class ObjectsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    EmptyScene();
  }
  // The fields are filled in after AddComponent. On a live object Awake and OnEnable have already
  // run by then and leave no entry; inside a builder the hooks wait, so they are recorded.
  Journal* AddJournal(GameObject* o, std::string id) {
    auto* j = o->AddComponent<Journal>();
    j->out = &journal;
    j->id = std::move(id);
    return j;
  }
  std::vector<std::string> journal;
};

TEST_F(ObjectsTest, HooksRunInDocumentedOrder) {
  auto* o = GameObject::Create("A");
  AddJournal(o, "a");  // Awake/OnEnable at once: fields set afterwards are missed, as in the editor
  EXPECT_TRUE(journal.empty()) << "fields were set after AddComponent, so Awake had no journal yet";
  journal.clear();
  auto* j = o->GetComponent<Journal>();
  // Start waits for the first frame, and runs in it just before Update.
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:Start", "a:Update", "a:LateUpdate"}));
  journal.clear();
  o->SetActive(false);
  Frames(1);
  EXPECT_EQ(journal, std::vector<std::string>{"a:OnDisable"});
  journal.clear();
  // OnEnable comes again but Start does not: it runs once in a component's life.
  o->SetActive(true);
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:OnEnable", "a:Update", "a:LateUpdate"}));
  journal.clear();
  Destroy(o);
  EXPECT_TRUE(j->alive()) << "destruction waits for the end of the frame";
  // The object still gets its Update and LateUpdate in the frame after Destroy; OnDisable and
  // OnDestroy follow at the end of it.
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
}

TEST_F(ObjectsTest, SceneBuildHoldsHooksUntilConfigured) {
  std::vector<std::string> built;
  SceneManager::Register(1, "Built", [&](Scene&) {
    auto* o = GameObject::Create("B");
    auto* j = o->AddComponent<Journal>();
    j->out = &built;  // set after AddComponent, like an editor field
    j->id = "b";
    EXPECT_EQ(o->GetComponentInChildren<Journal>(), j) << "a builder finds what it just made";
  });
  // The scene's builder has run, and its objects have woken, by the end of the next frame.
  SceneManager::LoadScene(1);
  Frames(1);
  // Awake is here, unlike for an object made live: the hooks were held back until the builder
  // returned, when the journal had been set.
  EXPECT_EQ(built, (std::vector<std::string>{"b:Awake", "b:OnEnable", "b:Start", "b:Update", "b:LateUpdate"}));
}

TEST_F(ObjectsTest, OnlyComponentsWithFrameHooksAreVisited) {
  auto* o = GameObject::Create("A");
  o->AddComponent<Quiet>();
  auto* c = o->AddComponent<Counter>();
  EXPECT_EQ(o->GetComponent<Quiet>()->hookMask(), 0u);
  EXPECT_EQ(c->hookMask(), uint32_t{kHookUpdate});
  Frames(3);
  EXPECT_EQ(c->updates, 3);
  // A disabled component stays at 3 through the next two frames.
  c->set_enabled(false);
  Frames(2);
  EXPECT_EQ(c->updates, 3);
}

// Notes each phase it is called in; two of them, to show the order.
template <int kId>
struct PhaseNotes : EngineSystem {
  // Registers for two phases only although every hook is overridden, so an entry for any other
  // phase would show that the mask is not respected. kId makes each number a type, and so a
  // system, of its own.
  explicit PhaseNotes(unsigned phases = kTweens | kFixedStep) : EngineSystem(phases) {}
  std::vector<std::string>* out = nullptr;
  void Note(const char* what) { if (out) out->push_back(std::to_string(kId) + ":" + what); }
  void BeginFrame() override { Note("BeginFrame"); }
  void FixedStep(float) override { Note("FixedStep"); }
  void Input() override { Note("Input"); }
  void Tweens() override { Note("Tweens"); }
  void EndFrame() override { Note("EndFrame"); }
};
// A type of its own with a default constructor, because System makes the system itself and passes
// it no phases.
struct EveryPhase : PhaseNotes<2> {
  EveryPhase() : PhaseNotes<2>(kEveryPhase) {}
};

TEST_F(ObjectsTest, SystemsAreCalledInTheirPhasesOnlyInTheOrderTheyWereMade) {
  // The first call to System makes the system, so this line and the next fix the order: 1 before 2
  // in the phases they share.
  World::Get().System<PhaseNotes<1>>().out = &journal;
  World::Get().System<EveryPhase>().out = &journal;
  // The scene's loading frame left time over: this one holds a fixed step.
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"2:BeginFrame", "1:FixedStep", "2:FixedStep", "2:Input", "1:Tweens",
                                               "2:Tweens", "2:EndFrame"}));
}

// The world a test resets to has systems of its own: none is handed over from
// the world before, however the last one was found.
TEST_F(ObjectsTest, EachWorldMakesItsOwnSystems) {
  // FindSystem only looks and makes nothing, so it gives null until System has been called.
  EXPECT_EQ(World::Get().FindSystem<PhaseNotes<3>>(), nullptr);
  auto& first = World::Get().System<PhaseNotes<3>>();
  first.out = &journal;
  EXPECT_EQ(&World::Get().System<PhaseNotes<3>>(), &first);
  EXPECT_EQ(World::Get().FindSystem<PhaseNotes<3>>(), &first);
  // The reference above belongs to the world dropped here and must not be used past this point.
  World::Reset();
  EXPECT_EQ(World::Get().FindSystem<PhaseNotes<3>>(), nullptr);
  // Compared by its empty field and not by its address, as a new system may well land in the
  // memory of the old one.
  EXPECT_EQ(World::Get().System<PhaseNotes<3>>().out, nullptr) << "a new system, not the last world's";
  EXPECT_NE(World::Get().FindSystem<PhaseNotes<3>>(), nullptr);
}

// Toggles other components from inside the per-frame walk.
struct Toggler : Component {
  std::function<void()> onUpdate;
  void Update() override {
    // The function is taken out of the field before it is called, so it runs once and the frames
    // after it do nothing.
    if (onUpdate) std::exchange(onUpdate, nullptr)();
  }
};

TEST_F(ObjectsTest, ChangesDuringTheWalkTakeEffectWithoutSkippingOrDoubling) {
  // Listed in this order: the toggler first, then the others.
  auto* toggler = GameObject::Create("T")->AddComponent<Toggler>();
  auto* early = GameObject::Create("E")->AddComponent<Counter>();
  auto* reenabled = GameObject::Create("R")->AddComponent<Counter>();
  auto* disabled = GameObject::Create("D")->AddComponent<Counter>();
  auto* destroyed = GameObject::Create("X")->AddComponent<Counter>();
  auto* after = GameObject::Create("A")->AddComponent<Counter>();
  Frames(1);
  // After this frame the others stand at 2 and this one at 1, which is where the numbers below
  // start from.
  reenabled->set_enabled(false);
  Frames(1);
  ASSERT_EQ(reenabled->updates, 1);

  toggler->onUpdate = [&] {
    reenabled->set_enabled(true);  // already started: back in the list, but from the next frame
    disabled->set_enabled(false);  // later in the list: not called any more
    // Destroyed at once, in the middle of the walk and before its turn. The list keeps a hole in
    // its place instead of closing up, or the component after it would be skipped.
    DestroyImmediate(destroyed->gameObject());
  };
  Frames(1);
  EXPECT_EQ(early->updates, 3);
  EXPECT_EQ(reenabled->updates, 1) << "enabled during the walk: called from the next frame on";
  EXPECT_EQ(disabled->updates, 2) << "disabled during the walk before its turn";
  EXPECT_EQ(after->updates, 3) << "the holes left behind skip nobody";
  // An ordinary frame again: the component enabled during the walk now gets its turn and goes from
  // 1 to 2, and the last one from 3 to 4.
  Frames(1);
  EXPECT_EQ(reenabled->updates, 2);
  EXPECT_EQ(after->updates, 4);
}

TEST_F(ObjectsTest, DeactivatingAParentDisablesChildren) {
  auto* parent = GameObject::Create("P");
  auto* child = GameObject::Create("C");
  child->transform()->SetParent(parent->transform());
  auto* c = child->AddComponent<Counter>();
  Frames(1);
  parent->SetActive(false);
  // activeSelf is the object's own switch and stays on; activeInHierarchy also needs every parent
  // to be on.
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  Frames(2);
  // The one update is from the frame before the parent was switched off.
  EXPECT_EQ(c->updates, 1);
  EXPECT_EQ(GameObject::Find("C"), nullptr) << "Find sees active objects only";
}

TEST_F(ObjectsTest, RefsReadEmptyOnceTargetIsDestroyed) {
  auto* o = GameObject::Create("A");
  auto* c = o->AddComponent<Counter>();
  Ref<GameObject> ro(o);
  Ref<Counter> rc(c);
  // A Ref to a base type made from a Ref to the derived one must notice the destruction just the
  // same, and so must one to the transform, which goes with its object.
  Ref<Component> rbase(rc);
  Ref<Transform> rt(o->transform());
  Destroy(o);
  // Destroy takes effect at the end of a frame, so the references are read after one has run.
  Frames(1);
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rc);
  EXPECT_FALSE(rbase);
  EXPECT_FALSE(rt);
  EXPECT_TRUE(rc == nullptr);
}

struct Links : Component {
  Ref<GameObject> inside;
  Ref<Counter> insideComponent;
  Ref<GameObject> outside;
  // Called for a copy. remap turns a reference into the template into one to the matching part of
  // the copy and leaves others alone, so each Ref a component holds has to be passed to it here.
  void RemapRefs(const RefRemap& remap) override {
    remap(inside);
    remap(insideComponent);
    remap(outside);
  }
};

TEST_F(ObjectsTest, InstantiateRemapsReferencesInsideTheTemplate) {
  GameObject* outsider = GameObject::Create("Outsider");
  GameObject* tmpl = Templates::Get("Vehicle", [&](GameObject& root) {
    auto* wheel = GameObject::Create("Wheel", root.scene());
    wheel->transform()->SetParent(root.transform());
    wheel->transform()->set_localPosition({1, 0, 2});
    auto* counter = wheel->AddComponent<Counter>();
    auto* links = root.AddComponent<Links>();
    links->inside = wheel;
    links->insideComponent = counter;
    links->outside = outsider;
  });
  // The template is kept under its name: the second builder must not run, and the same object
  // comes back.
  EXPECT_EQ(Templates::Get("Vehicle", [](GameObject&) { FAIL() << "built twice"; }), tmpl);
  Frames(1);
  // The true asks for inactive branches too.
  EXPECT_EQ(tmpl->GetComponentInChildren<Counter>(true)->updates, 0) << "templates get no hooks";

  GameObject* copy = GameObject::Instantiate(tmpl);
  auto* links = copy->GetComponent<Links>();
  ASSERT_NE(links, nullptr);
  // The reference has to reach the copy's own wheel. One left on the template's wheel would look
  // right by name but point at an object that gets no hooks.
  EXPECT_EQ(links->inside.get(), copy->transform()->GetChild(0)->gameObject());
  EXPECT_EQ(links->insideComponent.get(), copy->transform()->GetChild(0)->gameObject()->GetComponent<Counter>());
  EXPECT_EQ(links->outside.get(), outsider);
  EXPECT_EQ(copy->transform()->GetChild(0)->localPosition(), (Vector3{1, 0, 2}));
  Frames(2);
  // Two frames since the copy was made, so 2: the copy is live where the template was not.
  EXPECT_EQ(links->insideComponent->updates, 2);
}

// A tree built straight into the scene wakes exactly as a copy of the same
// tree built as a template wakes, and leaves no template behind.
TEST_F(ObjectsTest, BuildWakesLikeACopyOfTheSameTemplate) {
  // Grows the same three levels for both ways of making the tree, so that the two journals can be
  // compared entry by entry. The journal must still be empty when it is done, hence the clearing
  // between the two uses.
  auto grow = [&](GameObject& root, const std::string& prefix) {
    AddJournal(&root, prefix + "root");
    auto* kid = GameObject::Create("Kid", root);
    AddJournal(kid, prefix + "kid");
    AddJournal(GameObject::Create("Grandkid", *kid), prefix + "grandkid");
    EXPECT_TRUE(journal.empty()) << "no hook runs while the tree grows";
    EXPECT_EQ(root.GetComponentsInChildren<Journal>().size(), 3u) << "a builder finds what it just made";
  };
  // The copy takes over the journal and id set on the template, so its Awake and OnEnable are
  // recorded too.
  GameObject* copy = GameObject::Instantiate(Templates::Get("T", [&](GameObject& root) { grow(root, ""); }));
  std::vector<std::string> copied = std::move(journal);
  // A vector that has been moved from is valid but its content is not specified, so it is emptied
  // before it is used again.
  journal.clear();
  // Counted after the template was stored, so any growth from here on would come from Build.
  const size_t templates = World::Get().templateScene().roots().size();

  GameObject* built = GameObject::Build("B", nullptr, [&](GameObject& root) { grow(root, ""); });
  ASSERT_NE(built, nullptr);
  ASSERT_EQ(journal, copied);
  EXPECT_EQ(journal.front(), "root:Awake");
  EXPECT_EQ(built->scene(), &World::Get().activeScene());
  EXPECT_EQ(World::Get().templateScene().roots().size(), templates);
  EXPECT_TRUE(built->transform()->Find("Kid/Grandkid")->gameObject()->activeInHierarchy());
  journal.clear();
  Frames(1);
  // Both trees use the same ids, so one frame gives two entries, one for each grandchild.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "grandkid:Update"), 2) << "copy and built tree both run";
  (void)copy;
}

TEST_F(ObjectsTest, BuildRefusesARootItsBuilderDestroyed) {
  // Build gives null and a log line instead of a pointer to the destroyed root.
  EXPECT_EQ(GameObject::Build("Gone", nullptr, [](GameObject& root) { DestroyImmediate(&root); }), nullptr);
  EXPECT_TRUE(Logged("destroyed the root"));
}

// Made under a parent at once or made a root and moved: the same child, in
// every state the parent can be in.
TEST_F(ObjectsTest, CreateUnderAParentMatchesCreateThenSetParent) {
  GameObject* inactive = GameObject::Create("Off");
  inactive->SetActive(false);
  GameObject* stored = Templates::Get("Stored", [](GameObject&) {});
  std::vector<std::pair<Counter*, bool>> counters;
  // Three kinds of parent: an active one, one switched off, and a template, which lies in another
  // scene and gets no hooks.
  for (GameObject* parent : {GameObject::Create("On"), inactive, stored}) {
    parent->transform()->set_localPosition({3, 0, 4});
    GameObject* moved = GameObject::Create("Moved", parent->scene());
    // The false keeps the local pose, so the child lands on the parent at (3, 0, 4) like the one
    // made there. Keeping the world pose would leave it at the origin and the positions would
    // differ.
    moved->transform()->SetParent(parent->transform(), false);
    GameObject* made = GameObject::Create("Made", *parent);
    counters.emplace_back(made->AddComponent<Counter>(), made->activeInHierarchy());
    SCOPED_TRACE(parent->name());
    EXPECT_EQ(made->parent(), parent);
    // The moved child came first and has index 0, so a child made under the parent goes to the end
    // of its list.
    EXPECT_EQ(made->transform()->GetSiblingIndex(), 1);
    EXPECT_EQ(made->scene(), moved->scene());
    EXPECT_EQ(made->activeInHierarchy(), moved->activeInHierarchy());
    EXPECT_EQ(made->transform()->position(), moved->transform()->position());
  }
  Frames(1);
  for (auto [counter, live] : counters) EXPECT_EQ(counter->updates, live ? 1 : 0) << "runs only where the parent is live";
}

TEST_F(ObjectsTest, ReparentingKeepsWorldPoseAndRefusesCycles) {
  auto* a = GameObject::Create("A");
  auto* b = GameObject::Create("B");
  a->transform()->set_position({10, 0, 0});
  a->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
  b->transform()->set_position({10, 0, 5});
  // By default the world pose is kept and the local one worked out again: b stays at (10, 0, 5),
  // which is 5 along z from a and becomes -5 on the local x axis.
  ASSERT_TRUE(b->transform()->SetParent(a->transform()));
  EXPECT_NEAR(b->transform()->position().z, 5.0f, 1e-4f);
  EXPECT_NEAR(b->transform()->localPosition().x, -5.0f, 1e-4f) << "z of the world is -x under a 90 degree yaw";
  // Refused as a would become its own ancestor. The call returns false, logs, and leaves both
  // parents as they were.
  EXPECT_FALSE(a->transform()->SetParent(b->transform()));
  EXPECT_TRUE(Logged("one of its descendants"));
  EXPECT_EQ(a->transform()->parent(), nullptr);
  EXPECT_EQ(b->transform()->parent(), a->transform());
}

TEST_F(ObjectsTest, ChainVersionChangesWhenAnyAncestorMovesOrChanges) {
  auto* rootA = GameObject::Create("A");
  auto* rootB = GameObject::Create("B");
  auto* mid = GameObject::Create("Mid");
  auto* leaf = GameObject::Create("Leaf");
  rootA->transform()->set_position({1, 0, 0});
  mid->transform()->SetParent(rootA->transform());
  leaf->transform()->SetParent(mid->transform());
  uint64_t before = leaf->transform()->ChainVersion();
  // The version of the leaf must change although nothing was set on the leaf itself, so whatever
  // is cached from a world pose can be checked with this one number.
  rootA->transform()->set_position({2, 0, 0});
  uint64_t moved = leaf->transform()->ChainVersion();
  EXPECT_NE(moved, before) << "a grandparent moved";
  mid->transform()->SetParent(rootB->transform(), false);  // a fresh root of lower version
  // Only a difference is asked for, not a higher number: A was moved twice and B never. Code that
  // caches by this version should compare for equality and not for order.
  EXPECT_NE(leaf->transform()->ChainVersion(), moved) << "the chain now runs through another root";
}

TEST_F(ObjectsTest, NonFinitePosesAreRefused) {
  auto* a = GameObject::Create("A");
  a->transform()->set_position({1, 2, 3});
  // One bad component refuses the whole position, so the old (1, 2, 3) stays.
  a->transform()->set_position({NAN, 0, 0});
  a->transform()->set_rotation(Quaternion{INFINITY, 0, 0, 1});
  EXPECT_EQ(a->transform()->position(), (Vector3{1, 2, 3}));
  EXPECT_TRUE(a->transform()->rotation().isFinite());
  EXPECT_TRUE(Logged("non-finite position"));
}

struct SelfDestroyer : Component {
  // Destroy only marks the object, so the hook returns into a component that still exists.
  void Update() override { Destroy(gameObject()); }
  // Makes a new object while the old one is being torn down, so the scene's lists grow during the
  // clean-up.
  void OnDestroy() override { GameObject::Create("Spawned")->AddComponent<Counter>(); }
};

TEST_F(ObjectsTest, HooksMayDestroyTheirOwnObject) {
  auto* o = GameObject::Create("A");
  o->AddComponent<SelfDestroyer>();
  Ref<GameObject> ref(o);
  Frames(2);
  EXPECT_FALSE(ref);
  ASSERT_NE(GameObject::Find("Spawned"), nullptr);
  // The first frame ends with the destruction and the spawn; only the second updates the new
  // object, so the count is 1.
  EXPECT_EQ(GameObject::Find("Spawned")->GetComponent<Counter>()->updates, 1);
}

TEST_F(ObjectsTest, LookupsByTypeTagAndName) {
  auto* a = GameObject::Create("A");
  a->set_tag("Player");
  a->AddComponent<Counter>();
  auto* b = GameObject::Create("B");
  b->set_tag("Player");
  b->SetActive(false);
  EXPECT_EQ(GameObject::FindWithTag("Player"), a);
  // b has the same tag but is inactive, so searches by tag and by name pass it over.
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 1u);
  EXPECT_EQ(GameObject::Find("B"), nullptr);
  EXPECT_EQ(a->GetComponent<Component>(), a->transform()) << "the transform is the first component";
  EXPECT_EQ(a->GetComponents<Object>().front(), a->transform());
  EXPECT_EQ(a->GetComponent<Transform>(), a->transform());

  // Parents first, then each child's whole branch in order; inactive branches
  // only when asked for.
  auto* c1 = GameObject::Create("C1", *a);
  auto* c11 = GameObject::Create("C11", *c1);
  auto* c2 = GameObject::Create("C2", *a);
  // c1 has no counter itself, and c11 still comes before c2: the whole branch of c1 is searched
  // before its sibling.
  std::vector<Counter*> order{a->GetComponent<Counter>(), c11->AddComponent<Counter>(), c2->AddComponent<Counter>()};
  EXPECT_EQ(a->GetComponentsInChildren<Counter>(), order);
  EXPECT_EQ(FindObjectsOfType<Counter>(), order);
  c1->SetActive(false);
  // With c1 off, c11 below it drops out although its own switch is still on.
  EXPECT_EQ(a->GetComponentsInChildren<Counter>(), (std::vector<Counter*>{order[0], order[2]}));
  EXPECT_EQ(a->GetComponentsInChildren<Counter>(true), order);
}

struct Base : Component {};
// A search for Base must find this one as well, while a search for Derived must not find a plain
// Base.
struct Derived : Base {};
// Not a Component: a search for it has to go across from the component to another part of the same
// object.
struct Listener {
  virtual ~Listener() = default;
  virtual int Id() const = 0;
};
// The interface second, so its part sits away from the component's.
struct Heard : Component, Listener {
  int Id() const override { return 7; }
};

// Searches remember per class whether it is a T and where its T part is: the
// second answer must be the first, for every class met.
TEST_F(ObjectsTest, TypeSearchesAnswerAsTheCastDoesEveryTime) {
  auto* a = GameObject::Create("A");
  auto* base = a->AddComponent<Base>();
  auto* heard = a->AddComponent<Heard>();
  // Added last, so a search for Base gives the plain Base first and the list has the two in the
  // order they were added.
  auto* derived = a->AddComponent<Derived>();
  auto* b = GameObject::Create("B");
  auto* onlyBase = b->AddComponent<Base>();
  // The first round works the answers out; the later ones are served from what was remembered and
  // must be the same, the misses included.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(a->GetComponent<Base>(), base);
    EXPECT_EQ(a->GetComponent<Derived>(), derived);
    EXPECT_EQ(b->GetComponent<Derived>(), nullptr) << "a Base is no Derived";
    EXPECT_EQ(a->GetComponents<Base>(), (std::vector<Base*>{base, derived}));
    Listener* listener = a->GetComponent<Listener>();
    // static_cast moves the pointer to the Listener part, and the search must give that same
    // address. Checked with ASSERT because calling Id through a wrong one would be undefined
    // behaviour.
    ASSERT_EQ(listener, static_cast<Listener*>(heard));
    EXPECT_EQ(listener->Id(), 7);
    EXPECT_EQ(b->GetComponent<Listener>(), nullptr);
    EXPECT_EQ(b->GetComponent<Base>(), onlyBase);
    EXPECT_EQ(a->GetComponent<Counter>(), nullptr);
  }
}

}  // namespace
}  // namespace busway
