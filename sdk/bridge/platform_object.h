#pragma once
// An instance of a platform class, made by PlatformClass::New. An empty object
// (the class was unknown or refused) logs an error on every call.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/bridge/bridge_value.h"

namespace busway {

class BridgeObject;
using BridgeArgs = std::vector<BridgeValue>;

class PlatformObject {
 public:
  PlatformObject() = default;
  PlatformObject(std::string className, std::shared_ptr<BridgeObject> object)
      : className_(std::move(className)), object_(std::move(object)) {}

  bool valid() const { return object_ != nullptr; }
  const std::string& className() const { return className_; }

  template <class... A>
  BridgeValue Call(std::string_view method, A&&... args) const {
    return CallWith(method, BridgeArgs{BridgeValue(std::forward<A>(args))...});
  }
  // A none value, with an error line, when there is no such method.
  BridgeValue CallWith(std::string_view method, const BridgeArgs& args) const;

 private:
  std::string className_;
  std::shared_ptr<BridgeObject> object_;
};

}  // namespace busway
