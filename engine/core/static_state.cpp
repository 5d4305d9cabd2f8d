/*
 * Keeps a process-wide, mutex-guarded list of named reset functions and runs them in registration
 * order.
 */
#include "engine/core/static_state.h"

#include <mutex>
#include <vector>

namespace busway {
namespace {
std::mutex m;
std::vector<std::pair<std::string, std::function<void()>>>& Entries() {
  static std::vector<std::pair<std::string, std::function<void()>>> e;
  return e;
}
}  // namespace

void StaticState::Register(std::string name, std::function<void()> reset) {
  std::lock_guard lock(m);
  for (auto& [n, r] : Entries()) {
    // The first registration under a name wins; later ones are dropped.
    if (n == name) return;
  }
  Entries().emplace_back(std::move(name), std::move(reset));
}

void StaticState::ResetAll() {
  // Copied under the lock but run after it is released, so a reset may itself call Register
  // without deadlocking.
  std::vector<std::function<void()>> resets;
  {
    std::lock_guard lock(m);
    for (auto& [n, r] : Entries()) resets.push_back(r);
  }
  for (auto& r : resets) r();
}

}  // namespace busway
