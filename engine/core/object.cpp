#include "engine/core/object.h"

#include <atomic>

namespace busway {
namespace {
std::atomic<uint64_t> nextId{1};
}

Object::Object() : id_(nextId++), alive_(std::make_shared<bool>(true)) {}
Object::Object(const Object& other) : name_(other.name_), id_(nextId++), alive_(std::make_shared<bool>(true)) {}
Object::~Object() { *alive_ = false; }

}  // namespace busway
