#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/async_operation.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/transform.h"

namespace busway {
namespace {
std::unique_ptr<World>& CurrentWorld() {
  static std::unique_ptr<World> world;
  return world;
}
// How long a deterministic run waits for the game's own I/O before it goes on
// without it (a stand-in for a hung peer; every fetch has its own timeout too).
constexpr double kBackgroundWorkPatience = 120.0;
constexpr int kMaxFixedStepsPerFrame = 10;
}  // namespace

World& World::Create() {
  auto& w = CurrentWorld();
  if (!w) w = std::make_unique<World>(nullptr);
  current_ = w.get();
  return *w;
}

void World::Reset(std::unique_ptr<Clock> clock) {
  auto& w = CurrentWorld();
  current_ = nullptr;
  w.reset();
  w = std::make_unique<World>(std::move(clock));
  current_ = w.get();
}

World::World(std::unique_ptr<Clock> clock)
    : clock_(clock ? std::move(clock) : std::make_unique<ManualClock>()),
      active_(std::make_unique<Scene>("Untitled", -1, true)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1, true)),
      templates_(std::make_unique<Scene>("Templates", -1, false)) {
  lastClockReading_ = clock_->Now();
  // The world keeps its clock for life: asked once which kind it is.
  manualClock_ = clock_->manual() ? static_cast<ManualClock*>(clock_.get()) : nullptr;
  MainThread::ClaimCurrentThread();
}

World::~World() {
  // From here on Get() finds the world through its owner again, not this one.
  if (current_ == this) current_ = nullptr;
  // Quiet teardown: no hooks, the game is gone. Routines first, their frames
  // may hold references into objects.
  routines_.StopAll();
  for (Scene* s : {active_.get(), persistent_.get(), templates_.get()}) {
    for (auto& root : s->roots_) TearDownQuietly(root.get());
  }
  for (auto& list : phaseSystems_) list.clear();
  systems_.clear();
}

void World::JoinPhases(EngineSystem& system) {
  for (int i = 0; i < EngineSystem::kPhaseCount; ++i) {
    if (system.phases() & (1u << i)) phaseSystems_[i].push_back(&system);
  }
}

void World::TearDownQuietly(GameObject* object) {
  object->Walk([](GameObject* o) {
    for (auto& c : o->components_) {
      c->hooked_ = false;
      c->MarkDead();
    }
    o->MarkDead();
  });
}

// ---- the frame ---------------------------------------------------------------

void World::AdvanceClock(double realStep) {
  double dt;
  if (manualClock_) {
    dt = std::isfinite(realStep) && realStep > 0.0 ? realStep : 0.0;
    manualClock_->Advance(dt);
    lastClockReading_ = manualClock_->Now();
  } else {
    double now = clock_->Now();
    dt = std::clamp(now - lastClockReading_, 0.0, 0.1);
    // The same reading: a second one would drop the time between the two.
    lastClockReading_ = now;
  }
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.unscaledTime += dt;
  time_.time += time_.deltaTime;
  ++time_.frameCount;
}

void World::Frame(double realStep) {
  AdvanceClock(realStep);
  ForEachSystem(EngineSystem::kBeginFrame, [](EngineSystem& s) { s.BeginFrame(); });
  if (manualClock_ && !BackgroundWork::WaitIdle(kBackgroundWorkPatience)) {
    Log::Warning("background work still running after " + std::to_string(int(kBackgroundWorkPatience)) +
                 " s; the frame goes on without it");
  }
  MainThread::RunPending();
  ChangeSceneIfRequested();
  RunStarts();
  RunFixedSteps();

  input_.BeginFrame();
  ForEachSystem(EngineSystem::kInput, [](EngineSystem& s) { s.Input(); });

  ++walkingHooks_;
  update_.Walk([](Component* c) { c->Update(); });
  --walkingHooks_;

  routines_.Step(time_.time, time_.unscaledTime);
  ForEachSystem(EngineSystem::kTweens, [](EngineSystem& s) { s.Tweens(); });

  ++walkingHooks_;
  late_.Walk([](Component* c) { c->LateUpdate(); });
  --walkingHooks_;

  EndOfFrame();
}

void World::RunStarts() {
  ++walkingHooks_;
  starts_.Walk([this](Component* c) {
    starts_.Remove(c);
    c->started_ = true;
    c->Start();
    if (c->hooked_) Hook(c);  // now into the per-frame lists
  });
  --walkingHooks_;
}

void World::RunFixedSteps() {
  // Almost-stopped time (an open panel sets 1e-6) runs no physics at all.
  if (time_.timeScale >= 1e-3) time_.fixedAccumulator += time_.deltaTime;
  const double frameDelta = time_.deltaTime;
  int steps = 0;
  while (time_.fixedAccumulator >= time_.fixedDeltaTime - 1e-9) {
    time_.fixedAccumulator -= time_.fixedDeltaTime;
    if (++steps > kMaxFixedStepsPerFrame) {
      time_.fixedAccumulator = 0.0;  // drop what we cannot catch up on
      break;
    }
    time_.inFixedStep = true;
    time_.deltaTime = time_.fixedDeltaTime;
    ++walkingHooks_;
    fixed_.Walk([](Component* c) { c->FixedUpdate(); });
    --walkingHooks_;
    const float step = static_cast<float>(time_.fixedDeltaTime);
    ForEachSystem(EngineSystem::kFixedStep, [step](EngineSystem& s) { s.FixedStep(step); });
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
  }
}

void World::EndOfFrame() {
  // Destruction can queue more destruction (OnDestroy hooks); drain until quiet.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    auto components = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& c : components) {
      if (c) DestroyNow(c.get());
    }
    auto objects = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (auto& o : objects) {
      if (o) DestroyNow(o.get());
    }
  }
  ForEachSystem(EngineSystem::kEndFrame, [](EngineSystem& s) { s.EndFrame(); });
  if (app_.quitRequested && !app_.quitHandled) RunQuitHooks();
  if (prefs_.dirty()) prefs_.SaveWhenDue(time_.unscaledTime);
}

void World::RunQuitHooks() {
  if (app_.quitHandled) return;
  app_.quitHandled = true;
  std::vector<Ref<Component>> all;
  ForEachLoadedRoot([&](GameObject* root) {
    root->Walk([&](GameObject* o) {
      for (auto& c : o->components_) all.emplace_back(c.get());
    });
  });
  for (auto& c : all) {
    if (c && c->awake_) c->OnApplicationQuit();
  }
  for (auto& h : app_.quitHandlers) h();
  prefs_.Save();
}

void World::NotifyPause(bool paused) {
  app_.paused = paused;
  app_.focused = !paused;
  std::vector<Ref<Component>> all;
  ForEachLoadedRoot([&](GameObject* root) {
    root->Walk([&](GameObject* o) {
      if (!o->activeInHierarchy()) return;
      for (auto& c : o->components_) all.emplace_back(c.get());
    });
  });
  for (auto& c : all) {
    if (c && c->hooked_) c->OnApplicationFocus(!paused);
  }
  for (auto& c : all) {
    if (c && c->hooked_) c->OnApplicationPause(paused);
  }
}

void World::QueueChangedTransform(Transform* t) { changedTransforms_.emplace_back(t); }

void World::TakeChangedTransforms(std::vector<Ref<Transform>>& out) {
  out.clear();
  out.swap(changedTransforms_);
  for (auto& ref : out) {
    if (Transform* t = ref.get()) t->changeQueued_ = false;
  }
}

// ---- scenes ------------------------------------------------------------------

void World::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
  builders_[buildIndex] = SceneEntry{std::move(name), std::move(builder)};
}

std::optional<int> World::FindScene(std::string_view name) const {
  for (auto& [index, entry] : builders_) {
    if (entry.name == name) return index;
  }
  return std::nullopt;
}

std::string World::SceneName(int buildIndex) const {
  auto it = builders_.find(buildIndex);
  return it == builders_.end() ? "" : it->second.name;
}

bool World::RequestScene(int buildIndex, std::shared_ptr<AsyncOperation> op) {
  if (!builders_.count(buildIndex)) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) +
               " is not registered; staying in the current scene");
    return false;
  }
  // An asynchronous load takes one frame more than a plain one.
  request_ = SceneRequest{buildIndex, std::move(op), 0};
  if (request_->op) request_->framesLeft = 1;
  return true;
}

void World::UnloadScene(Scene& scene) {
  ForEachSystem([&](EngineSystem& s) { s.SceneUnloading(scene); });
  // Disable hooks first for the whole scene, then destroy hooks, as the
  // objects go.
  for (size_t i = 0; i < scene.roots_.size(); ++i) {
    GameObject* root = scene.roots_[i].get();
    if (root->activeInHierarchy()) Deactivate(root);
  }
  while (!scene.roots_.empty()) DestroyNow(scene.roots_.back().get());
}

void World::ChangeSceneIfRequested() {
  if (!request_) return;
  if (request_->framesLeft > 0) {
    --request_->framesLeft;
    if (request_->op) request_->op->set_progress(0.9f);
    return;
  }
  SceneRequest req = std::move(*request_);
  request_.reset();
  UnloadScene(*active_);
  // Stragglers destroyed during unload must not survive into the new scene.
  destroyObjects_.clear();
  destroyComponents_.clear();
  auto& entry = builders_.at(req.buildIndex);
  active_ = std::make_unique<Scene>(entry.name, req.buildIndex, false);
  // Build everything first, with hooks held back, so that Awake sees its
  // configuration fields; then wake the scene up, parents first.
  entry.builder(*active_);
  active_->loaded_ = true;
  // careful: a root may move itself out of the scene while it wakes (to
  // survive scene changes); walk a snapshot, not the list.
  std::vector<Ref<GameObject>> roots;
  roots.reserve(active_->roots_.size());
  for (auto& r : active_->roots_) roots.emplace_back(r.get());
  for (auto& ref : roots) {
    GameObject* root = ref.get();
    if (root && root->activeSelf_) Activate(root);
  }
  ForEachSystem([&](EngineSystem& s) { s.SceneLoaded(*active_); });
  Log::Info("Scene loaded: " + active_->name() + " (" + std::to_string(active_->buildIndex()) + ")");
  if (req.op) req.op->Complete();
}

void World::MoveToPersistent(GameObject* root) {
  if (root->parent_) {
    Log::Warning("DontDestroyOnLoad only works for root objects; \"" + root->name() + "\" has a parent");
    return;
  }
  MoveRoot(root, *persistent_);
}

void World::MoveRoot(GameObject* root, Scene& to) {
  Scene* from = root->scene_;
  if (root->parent_ || !from || from == &to) return;
  auto& roots = from->roots_;
  auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == root; });
  if (it == roots.end()) return;
  std::unique_ptr<GameObject> owned = std::move(*it);
  roots.erase(it);
  owned->scene_ = &to;
  to.roots_.push_back(std::move(owned));
}

// ---- objects -----------------------------------------------------------------

void World::Hook(Component* c) {
  if (!c->started_) {
    starts_.Add(c);
    return;
  }
  if (c->hooks_ & kHookUpdate) update_.Add(c);
  if (c->hooks_ & kHookLateUpdate) late_.Add(c);
  if (c->hooks_ & kHookFixedUpdate) fixed_.Add(c);
}

void World::Unhook(Component* c) {
  starts_.Remove(c);
  update_.Remove(c);
  late_.Remove(c);
  fixed_.Remove(c);
}

void World::AwakeComponent(Component* c) {
  if (c->awake_ || c->destroyed_) return;
  c->awake_ = true;
  c->Awake();
}

void World::EnableComponent(Component* c) {
  if (c->hooked_ || c->destroyed_ || !c->enabled_) return;
  GameObject* o = c->gameObject_;
  if (!o || !o->activeInHierarchy()) return;
  AwakeComponent(c);
  // Awake may have disabled it or its object.
  if (!c->enabled_ || !o->activeInHierarchy() || c->hooked_) return;
  c->hooked_ = true;
  Hook(c);
  c->OnEnable();
}

void World::DisableComponent(Component* c) {
  if (!c->hooked_) return;
  c->hooked_ = false;
  Unhook(c);
  c->OnDisable();
}

void World::Activate(GameObject* object) {
  Scene* scene = object->scene();
  if (!scene || !scene->loaded_) return;
  // careful: hooks may deactivate what we are walking; re-check each step.
  std::vector<Ref<GameObject>> order;
  object->Walk([&](GameObject* o) { order.emplace_back(o); });
  for (auto& ref : order) {
    GameObject* o = ref.get();
    if (!o || !o->activeInHierarchy()) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      AwakeComponent(c);
      EnableComponent(c);
      if (!ref) break;
    }
  }
}

// Visits every component below `object`, parents first, over a snapshot of the
// hierarchy: the hooks it runs may destroy or re-parent what is being walked.
template <class F>
void World::ForEachComponentBelow(GameObject* object, F&& f) {
  std::vector<Ref<GameObject>> order;
  object->Walk([&](GameObject* o) { order.emplace_back(o); });
  for (auto& ref : order) {
    GameObject* o = ref.get();
    if (!o) continue;
    for (size_t i = 0; i < o->components().size(); ++i) f(o->components()[i].get());
  }
}

void World::Deactivate(GameObject* object) {
  ForEachComponentBelow(object, [this](Component* c) {
    if (c->hooked_) DisableComponent(c);
    // Deactivation ends the component's routines (disabling it alone does not).
    c->StopAllCoroutines();
  });
}

void World::DeferDestroy(GameObject* object) {
  if (!object || object->destroyPending_) return;
  object->destroyPending_ = true;
  destroyObjects_.emplace_back(object);
}

void World::DeferDestroy(Component* component) {
  if (!component || component->destroyed_) return;
  destroyComponents_.emplace_back(component);
}

std::unique_ptr<GameObject> World::DetachFromParent(GameObject* object) {
  auto& list = object->parent_ ? object->parent_->children_ : object->scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == object; });
  if (it == list.end()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  list.erase(it);
  ++hierarchySerial_;
  return owned;
}

void World::RunDestroyHook(Component* c) {
  c->StopAllCoroutines();
  if (c->awake_ && !c->destroyed_) {
    c->destroyed_ = true;
    c->OnDestroy();
  }
  c->destroyed_ = true;
}

void World::DestroyNow(GameObject* object) {
  if (!object || !object->alive()) return;
  if (object->activeInHierarchy()) Deactivate(object);
  ForEachComponentBelow(object, [this](Component* c) { RunDestroyHook(c); });
  object->Walk([](GameObject* o) {
    for (auto& c : o->components_) c->MarkDead();
    o->MarkDead();
  });
  // Frees the object and its whole subtree.
  std::unique_ptr<GameObject> owned = DetachFromParent(object);
}

void World::DestroyNow(Component* c) {
  if (!c || !c->alive()) return;
  GameObject* o = c->gameObject_;
  if (o && c == o->transform_) {
    Log::Error("a Transform cannot be destroyed on its own; destroy \"" + o->name() + "\" instead");
    return;
  }
  if (c->hooked_) DisableComponent(c);
  RunDestroyHook(c);
  c->MarkDead();
  if (!o) return;
  auto& list = o->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);
  ++componentSerial_;
}

}  // namespace busway
