#pragma once
// Base of everything that lives in a scene. An object carries a shared liveness
// token so that weak references (Ref<T>) read as empty the moment it is destroyed.

#include <cstdint>
#include <memory>
#include <string>

namespace busway {

class Object {
 public:
  Object();
  // A copy is a new object: new id, new liveness token, same name.
  Object(const Object& other);
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  const std::string& name() const { return name_; }
  void set_name(std::string name);
  // Counts every renaming anywhere: whoever keeps an object it found by name
  // looks again once this has moved on.
  static uint64_t renameSerial();
  uint64_t instanceId() const { return id_; }
  bool alive() const { return *alive_; }

  // Shared with every Ref to this object; false once the object is destroyed.
  const std::shared_ptr<bool>& livenessToken() const { return alive_; }

 protected:
  // Called by the engine exactly once, when the object is torn down.
  void MarkDead() { *alive_ = false; }
  friend class World;
  friend class GameObject;

 private:
  std::string name_;
  uint64_t id_;
  std::shared_ptr<bool> alive_;
};

}  // namespace busway
