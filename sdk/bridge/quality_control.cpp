/*
 * Builds the class definition for kClassName: four handlers that share one State through a
 * captured shared_ptr, so the flags last as long as a handler does. create() has to come before
 * start(), and the handlers touch the flags under the mutex.
 */
#include "sdk/bridge/quality_control.h"

#include <mutex>

#include "engine/core/log.h"

namespace busway {
namespace {
struct State {
  std::mutex mutex;
  bool created = false;
  bool running = false;
};
}  // namespace

BridgeClassDefinition QualityControl::Definition() {
  // Each registration starts from a fresh state, so Bridge::Reset forgets a start.
  auto state = std::make_shared<State>();
  BridgeClassDefinition def;
  def.name = kClassName;
  def.staticMethods["create"] = [state](const BridgeArgs& args) -> BridgeValue {
    Log::Info(std::string(kClassName) + ": " + DescribeCall("create", args));
    std::lock_guard lock(state->mutex);
    state->created = true;
    return true;
  };
  def.staticMethods["start"] = [state](const BridgeArgs& args) -> BridgeValue {
    std::lock_guard lock(state->mutex);
    // A start while already running passes too: it sets the same flag and returns true.
    if (!state->created) {
      Log::Warning(std::string(kClassName) + ": " + DescribeCall("start", args) + " before create(); not started");
      return false;
    }
    Log::Info(std::string(kClassName) + ": " + DescribeCall("start", args));
    state->running = true;
    return true;
  };
  def.staticMethods["stop"] = [state](const BridgeArgs& args) -> BridgeValue {
    Log::Info(std::string(kClassName) + ": " + DescribeCall("stop", args));
    std::lock_guard lock(state->mutex);
    // The old flag is read before it is cleared, so a second stop() returns false. created stays
    // set, so start() works again without another create().
    bool wasRunning = state->running;
    state->running = false;
    return wasRunning;
  };
  def.staticMethods["isRunning"] = [state](const BridgeArgs&) -> BridgeValue {
    std::lock_guard lock(state->mutex);
    return state->running;
  };
  return def;
}

}  // namespace busway
