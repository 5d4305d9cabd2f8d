#pragma once
// A platform class looked up by name, the way the game creates one:
//   PlatformClass qc("QualityControl");
//   qc.CallStatic("create");
// An unknown class logs one error when it is looked up and another for every
// call; calls return a none value.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/bridge/bridge_value.h"
#include "sdk/bridge/platform_object.h"

namespace busway {

struct BridgeClassDefinition;

class PlatformClass {
 public:
  explicit PlatformClass(std::string name);

  bool valid() const { return definition_ != nullptr; }
  const std::string& name() const { return name_; }

  template <class... A>
  BridgeValue CallStatic(std::string_view method, A&&... args) const {
    return CallStaticWith(method, BridgeArgs{BridgeValue(std::forward<A>(args))...});
  }
  BridgeValue CallStaticWith(std::string_view method, const BridgeArgs& args) const;

  template <class... A>
  PlatformObject New(A&&... args) const {
    return NewWith(BridgeArgs{BridgeValue(std::forward<A>(args))...});
  }
  PlatformObject NewWith(const BridgeArgs& args) const;

 private:
  std::string name_;
  std::shared_ptr<const BridgeClassDefinition> definition_;
};

// "name(arg, arg)" for log lines.
std::string DescribeCall(std::string_view name, const BridgeArgs& args);

}  // namespace busway
