#pragma once
// The world: every scene, list, clock and service of the running engine, and
// the frame loop that drives them. One world per process; tests replace it
// with World::Reset.
//
// A frame, in order (World::Frame):
//   1 clock   2 main-thread queue   3 scene change   4 Start hooks
//   5 fixed steps (FixedUpdate, systems' fixed step: physics, contacts)
//   6 input (feeds, then systems: UI pointer handlers)   7 Update
//   8 routines   9 systems' tweens   10 LateUpdate
//   11 end of frame: deferred destruction, quit, preference save

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/hook_list.h"
#include "engine/core/input.h"
#include "engine/core/preferences.h"
#include "engine/core/ref.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace busway {

class Component;
class GameObject;
class Transform;

// A module that takes part in the frame (physics, UI, tweens...). Created on
// first use through World::System<T>() and owned by the world.
class EngineSystem {
 public:
  // The frame's phases; a system names those it takes part in, and the world
  // calls it in those only (a frame then skips the systems with nothing to do).
  enum Phase : unsigned {
    kBeginFrame = 1u << 0,
    kFixedStep = 1u << 1,
    kInput = 1u << 2,
    kTweens = 1u << 3,
    kEndFrame = 1u << 4,
    kEveryPhase = (1u << 5) - 1,
  };
  static constexpr int kPhaseCount = 5;
  explicit EngineSystem(unsigned phases = kEveryPhase) : phases_(phases) {}
  virtual ~EngineSystem() = default;
  unsigned phases() const { return phases_; }
  virtual void BeginFrame() {}
  virtual void FixedStep(float /*dt*/) {}
  virtual void Input() {}
  virtual void Tweens() {}
  virtual void EndFrame() {}
  virtual void SceneLoaded(Scene&) {}
  virtual void SceneUnloading(Scene&) {}

 private:
  unsigned phases_;
};

class World {
 public:
  // Inline: the engine asks for the world everywhere, many times a frame.
  static World& Get() { return current_ ? *current_ : Create(); }
  // Tears the world down without running hooks and starts a new one. The
  // default clock is manual.
  static void Reset(std::unique_ptr<Clock> clock = nullptr);

  explicit World(std::unique_ptr<Clock> clock);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // One frame. `realStep` is the real time the frame stands for under a manual
  // clock; a steady clock measures it (clamped to 0.1 s).
  void Frame(double realStep = 1.0 / 60.0);
  bool running() const { return !app_.quitHandled; }

  Clock& clock() { return *clock_; }
  TimeState& time() { return time_; }
  RoutineScheduler& routines() { return routines_; }
  Preferences& prefs() { return prefs_; }
  void set_prefs(Preferences prefs) { prefs_ = std::move(prefs); }
  InputState& input() { return input_; }
  AppState& app() { return app_; }

  template <class T>
  T& System() {
    SystemOf<T>& known = KnownSystem<T>();
    if (known.world == serial_) [[likely]] return *known.system;
    auto it = systemIndex_.find(typeid(T));
    T* system;
    if (it != systemIndex_.end()) {
      system = static_cast<T*>(systems_[it->second].get());
    } else {
      systems_.push_back(std::make_unique<T>());
      systemIndex_[typeid(T)] = systems_.size() - 1;
      JoinPhases(*systems_.back());
      system = static_cast<T*>(systems_.back().get());
    }
    known = {serial_, system};
    return *system;
  }
  template <class T>
  T* FindSystem() {
    SystemOf<T>& known = KnownSystem<T>();
    if (known.world == serial_) return known.system;
    auto it = systemIndex_.find(typeid(T));
    if (it == systemIndex_.end()) return nullptr;
    known = {serial_, static_cast<T*>(systems_[it->second].get())};
    return known.system;
  }

  // Scenes.
  void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
  bool RequestScene(int buildIndex, std::shared_ptr<AsyncOperation> op = nullptr);
  std::optional<int> FindScene(std::string_view name) const;
  std::string SceneName(int buildIndex) const;
  bool IsRegistered(int buildIndex) const { return builders_.count(buildIndex) > 0; }
  int sceneCount() const { return static_cast<int>(builders_.size()); }
  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }
  Scene& templateScene() { return *templates_; }
  // Loaded scenes, in the order lookups search them: active first.
  template <class F>
  void ForEachLoadedRoot(F&& f) {
    for (Scene* s : {active_.get(), persistent_.get()}) {
      for (size_t i = 0; i < s->roots_.size(); ++i) f(s->roots_[i].get());
    }
  }

  // Objects (called by GameObject and Component).
  void Activate(GameObject* object);    // object became active in the hierarchy
  void Deactivate(GameObject* object);  // object is about to stop being active
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);
  void AwakeComponent(Component* c);
  void DeferDestroy(GameObject* object);
  void DeferDestroy(Component* component);
  void DestroyNow(GameObject* object);
  void DestroyNow(Component* component);
  void MoveToPersistent(GameObject* root);
  // Moves a root object to the end of another scene's roots, running no hook.
  void MoveRoot(GameObject* root, Scene& to);
  std::unique_ptr<GameObject> DetachFromParent(GameObject* object);
  // Goes up by one whenever an object leaves its parent (or its scene's
  // roots), so a system that caches what lies above an object can tell with
  // one comparison that the ancestors may be others now.
  uint64_t hierarchySerial() const { return hierarchySerial_; }
  // Goes up by one whenever a component joins or leaves an object, so that a
  // verdict about what lies on a subtree can be kept until it might be stale.
  uint64_t componentSerial() const { return componentSerial_; }
  void NoteComponentsChanged() { ++componentSerial_; }
  bool walkingHooks() const { return walkingHooks_ > 0; }
  // Watched transforms that changed since the last call (see Transform::AddWatch),
  // each once; swapped into `out`, which is cleared first.
  void QueueChangedTransform(Transform* t);
  void TakeChangedTransforms(std::vector<Ref<Transform>>& out);
  bool anyChangedTransforms() const { return !changedTransforms_.empty(); }

  void RunQuitHooks();
  void NotifyPause(bool paused);

 private:
  void AdvanceClock(double realStep);
  void ChangeSceneIfRequested();
  void UnloadScene(Scene& scene);
  void RunStarts();
  void RunFixedSteps();
  void EndOfFrame();
  void Hook(Component* c);
  void Unhook(Component* c);
  void TearDownQuietly(GameObject* object);
  template <class F>
  static void ForEachComponentBelow(GameObject* object, F&& f);
  // Ends the component's routines and runs OnDestroy once, if it ever woke.
  void RunDestroyHook(Component* c);
  // careful: a system may be created while the systems are walked; index, don't iterate.
  template <class F>
  void ForEachSystem(F&& f) {
    for (size_t i = 0; i < systems_.size(); ++i) f(*systems_[i]);
  }
  // The systems that take part in one phase, in the order they were made.
  template <class F>
  void ForEachSystem(EngineSystem::Phase phase, F&& f) {
    const std::vector<EngineSystem*>& list = phaseSystems_[PhaseIndex(phase)];
    for (size_t i = 0; i < list.size(); ++i) f(*list[i]);
  }
  static int PhaseIndex(EngineSystem::Phase phase) { return std::countr_zero(static_cast<unsigned>(phase)); }
  void JoinPhases(EngineSystem& system);

  static World& Create();
  static inline World* current_ = nullptr;

  // The system of type T of the world numbered `world`: the world is asked for
  // its systems a renderer or a collider at a time, and a look-up by type
  // hashes the type's name. A world's number is never used again, so one kept
  // from a world since reset is never taken for the new world's.
  template <class T>
  struct SystemOf {
    uint64_t world = 0;
    T* system = nullptr;
  };
  template <class T>
  static SystemOf<T>& KnownSystem() {
    static SystemOf<T> known;  // main thread only, as the world itself
    return known;
  }
  static inline uint64_t worldsMade_ = 0;
  const uint64_t serial_ = ++worldsMade_;

  std::unique_ptr<Clock> clock_;
  ManualClock* manualClock_ = nullptr;  // clock_ when time moves only with the frames
  double lastClockReading_ = 0.0;
  TimeState time_;
  RoutineScheduler routines_;
  Preferences prefs_;
  InputState input_;
  AppState app_;

  struct SceneEntry {
    std::string name;
    SceneBuilder builder;
  };
  std::unordered_map<int, SceneEntry> builders_;
  struct SceneRequest {
    int buildIndex;
    std::shared_ptr<AsyncOperation> op;
    int framesLeft;
  };
  std::optional<SceneRequest> request_;
  std::unique_ptr<Scene> active_, persistent_, templates_;

  HookList update_{0}, late_{1}, fixed_{2}, starts_{3};
  int walkingHooks_ = 0;
  uint64_t hierarchySerial_ = 0;
  uint64_t componentSerial_ = 0;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::vector<Ref<Transform>> changedTransforms_;

  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::array<std::vector<EngineSystem*>, EngineSystem::kPhaseCount> phaseSystems_;
  std::unordered_map<std::type_index, size_t> systemIndex_;
};

}  // namespace busway
