/*
 * Numbers objects from one atomic counter and tracks their death in a flag that can outlive them.
 */
#include "engine/core/object.h"

#include <atomic>

namespace busway {
namespace {
std::atomic<uint64_t> nextId{1};
std::atomic<uint64_t> renames{0};
}  // namespace

void Object::set_name(std::string name) {
  name_ = std::move(name);
  // Relaxed: the count is atomic but does not publish name_ to other threads.
  renames.fetch_add(1, std::memory_order_relaxed);
}

uint64_t Object::renameSerial() { return renames.load(std::memory_order_relaxed); }

Object::Object() : id_(nextId++), alive_(std::make_shared<bool>(true)) {}
Object::Object(const Object& other) : name_(other.name_), id_(nextId++), alive_(std::make_shared<bool>(true)) {}
Object::~Object() { *alive_ = false; }

}  // namespace busway
