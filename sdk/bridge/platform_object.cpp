/*
 * Forwards a named call to the wrapped object and turns both failures, no object or no such
 * method, into a logged error and a none value.
 */
#include "sdk/bridge/platform_object.h"

#include "engine/core/log.h"
#include "sdk/bridge/bridge.h"

namespace busway {

BridgeValue PlatformObject::CallWith(std::string_view method, const BridgeArgs& args) const {
  if (!object_) {
    Log::Error("platform bridge: " + DescribeCall(method, args) + " called on an empty object");
    return {};
  }
  auto result = object_->Call(method, args);
  if (!result) {
    Log::Error("platform bridge: " + className_ + " has no method " + std::string(method));
    return {};
  }
  return *result;
}

}  // namespace busway
