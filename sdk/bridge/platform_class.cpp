/*
 * Looks up a bridge class by name at construction, then routes static calls and instance creation
 * to the definition found. An unknown class, unknown method or refused construction logs an error
 * and returns a default-constructed result.
 */
#include "sdk/bridge/platform_class.h"

#include "engine/core/log.h"
#include "sdk/bridge/bridge.h"

namespace busway {

// A separator precedes each argument but the first: the name log with "abc", 3 and true gives
// log("abc", 3, true).
std::string DescribeCall(std::string_view name, const BridgeArgs& args) {
  std::string text(name);
  text += "(";
  for (size_t i = 0; i < args.size(); ++i) text += (i ? ", " : "") + args[i].Describe();
  return text + ")";
}

// The parameter has been moved from, so the lookup reads name_, which must therefore be declared
// before definition_.
PlatformClass::PlatformClass(std::string name) : name_(std::move(name)), definition_(Bridge::Find(name_)) {
  if (!definition_) Log::Error("platform bridge: no class \"" + name_ + "\" on this platform");
}

BridgeValue PlatformClass::CallStaticWith(std::string_view method, const BridgeArgs& args) const {
  if (!definition_) {
    Log::Error("platform bridge: " + name_ + "." + DescribeCall(method, args) + " called on an unknown class");
    return {};
  }
  auto it = definition_->staticMethods.find(method);
  if (it == definition_->staticMethods.end()) {
    Log::Error("platform bridge: " + name_ + " has no static method " + std::string(method));
    return {};
  }
  return it->second(args);
}

PlatformObject PlatformClass::NewWith(const BridgeArgs& args) const {
  if (!definition_) {
    Log::Error("platform bridge: cannot make an instance of unknown class \"" + name_ + "\"");
    return {};
  }
  // Calling an empty std::function throws std::bad_function_call, so this test comes before the
  // call.
  if (!definition_->construct) {
    Log::Error("platform bridge: " + name_ + " cannot be instantiated");
    return {};
  }
  auto object = definition_->construct(args);
  if (!object) {
    // For a class X given the integer 3, the message ends "X refused new X(3)".
    Log::Error("platform bridge: " + name_ + " refused " + DescribeCall("new " + name_, args));
    return {};
  }
  return PlatformObject(name_, std::move(object));
}

}  // namespace busway
