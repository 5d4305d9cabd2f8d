#pragma once
// The platform bridge: classes named like the phone's platform classes, found
// by name, with static methods and instances that take texts, integers and
// flags. A desktop has no such platform, so each class the game asks for is a
// small stand-in registered here; the desktop ones are always present
// ("QualityControl"). The game reaches them through PlatformClass and
// PlatformObject, which log a call to anything unknown and return nothing.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/bridge/bridge_value.h"

namespace busway {

using BridgeArgs = std::vector<BridgeValue>;
using BridgeMethod = std::function<BridgeValue(const BridgeArgs&)>;

// An instance made by a class's constructor.
class BridgeObject {
 public:
  virtual ~BridgeObject() = default;
  // Nothing when the object has no such method.
  virtual std::optional<BridgeValue> Call(std::string_view method, const BridgeArgs& args) = 0;
};

struct BridgeClassDefinition {
  std::string name;
  std::map<std::string, BridgeMethod, std::less<>> staticMethods;
  // Empty: the class cannot be instantiated. May return null to refuse the arguments.
  std::function<std::shared_ptr<BridgeObject>(const BridgeArgs&)> construct;
};

class Bridge {
 public:
  // Replaces a class of the same name. Thread-safe.
  static void Register(BridgeClassDefinition definition);
  static std::shared_ptr<const BridgeClassDefinition> Find(std::string_view name);
  // Back to the desktop classes alone.
  static void Reset();
};

}  // namespace busway

#include "sdk/bridge/platform_class.h"
#include "sdk/bridge/platform_object.h"
