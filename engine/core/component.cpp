/*
 * Ties a component to its game object and to the world. Switching enabled goes through the world's
 * EnableComponent and DisableComponent, and coroutines run in the world's scheduler with the
 * component as their owner. gameObject_ is null until a GameObject takes the component in, so the
 * tag, activity and coroutine-start calls test it first and answer with an empty tag, false or an
 * empty handle.
 */
#include "engine/core/component.h"

#include "engine/core/component_pool.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace busway {

// hooks_ and cloner_ travel with the copy because CloneTree stores copies without calling Attach,
// the step that otherwise sets them.
Component::Component(const Component& other)
    : Object(other), hooks_(other.hooks_), cloner_(other.cloner_), enabled_(other.enabled_) {}

Component::~Component() = default;

void* Component::operator new(std::size_t size) { return ComponentPool::Allocate(size); }
void Component::operator delete(void* p, std::size_t size) noexcept { ComponentPool::Free(p, size); }

const std::string& Component::tag() const {
  static const std::string none;
  return gameObject_ ? gameObject_->tag() : none;
}

bool Component::CompareTag(std::string_view tag) const { return gameObject_ && gameObject_->CompareTag(tag); }

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (enabled) {
    World::Get().EnableComponent(this);
  } else {
    World::Get().DisableComponent(this);
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  if (!routine) return {};
  if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) {
    Log::Error("Coroutine couldn't be started because the game object '" +
               (gameObject_ ? gameObject_->name() : std::string("?")) + "' is inactive!");
    return {};
  }
  return World::Get().routines().Start(std::move(routine), this);
}

void Component::StopCoroutine(RoutineHandle handle) { World::Get().routines().Stop(handle); }

void Component::StopAllCoroutines() {
  auto& scheduler = World::Get().routines();
  // Stop edits routines_; work on a copy.
  auto running = routines_;
  for (auto h : running) scheduler.Stop(h);
}

}  // namespace busway
