/*
 * Keeps a process-wide map from class names to shared, read-only definitions, guarded by one
 * mutex. First use fills it with the desktop classes and registers the reset; later registrations
 * add to it or replace entries.
 */
#include "sdk/bridge/bridge.h"

#include <mutex>

#include "engine/core/static_state.h"
#include "sdk/bridge/quality_control.h"

namespace busway {
namespace {
using Registry = std::map<std::string, std::shared_ptr<const BridgeClassDefinition>, std::less<>>;

std::mutex registryMutex;

Registry DesktopClasses() {
  Registry classes;
  auto qc = std::make_shared<BridgeClassDefinition>(QualityControl::Definition());
  classes[qc->name] = qc;
  return classes;
}

// Callers hold registryMutex, both for the returned reference and for what they do with it.
Registry& Classes() {
  static Registry classes = [] {
    StaticState::Register("Bridge", [] { Bridge::Reset(); });
    return DesktopClasses();
  }();
  return classes;
}
}  // namespace

void Bridge::Register(BridgeClassDefinition definition) {
  auto def = std::make_shared<const BridgeClassDefinition>(std::move(definition));
  std::lock_guard lock(registryMutex);
  Classes()[def->name] = std::move(def);
}

std::shared_ptr<const BridgeClassDefinition> Bridge::Find(std::string_view name) {
  std::lock_guard lock(registryMutex);
  auto& classes = Classes();
  auto it = classes.find(name);
  // The result shares ownership, so a definition in use survives being replaced by Register or
  // dropped by Reset.
  return it == classes.end() ? nullptr : it->second;
}

void Bridge::Reset() {
  Registry fresh = DesktopClasses();
  std::lock_guard lock(registryMutex);
  Classes() = std::move(fresh);
}

}  // namespace busway
