#include "engine/core/object.h"

#include <atomic>
#include <memory>

#include "engine/core/component_pool.h"

namespace busway {
namespace {
std::atomic<uint64_t> nextId{1};
std::atomic<uint64_t> renames{0};

// Every object's liveness token comes from the pool, not the heap: a level
// makes and frees a hundred thousand of them.
template <class T>
struct PooledAllocator {
  using value_type = T;
  PooledAllocator() = default;
  template <class U>
  PooledAllocator(const PooledAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(ComponentPool::Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { ComponentPool::Free(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const PooledAllocator<U>&) const {
    return true;
  }
};

std::shared_ptr<bool> NewToken() { return std::allocate_shared<bool>(PooledAllocator<bool>(), true); }
}  // namespace

void Object::set_name(std::string name) {
  name_ = std::move(name);
  // Relaxed: the count is atomic but does not publish name_ to other threads.
  renames.fetch_add(1, std::memory_order_relaxed);
}

uint64_t Object::renameSerial() { return renames.load(std::memory_order_relaxed); }

Object::Object() : id_(nextId++), alive_(NewToken()) {}
Object::Object(const Object& other) : name_(other.name_), id_(nextId++), alive_(NewToken()) {}
Object::~Object() { *alive_ = false; }

}  // namespace busway
