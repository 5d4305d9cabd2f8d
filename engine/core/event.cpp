#include "engine/core/event.h"

#include "engine/core/main_thread.h"

namespace busway {
namespace {
std::mutex retiredMutex;
// Never destroyed: lists still waiting at exit stay reachable rather than leak.
auto& retired = *new std::vector<std::pair<void*, void (*)(void*)>>();
}  // namespace

void EventReclaimer::Retire(void* list, void (*free)(void*)) {
  std::lock_guard lock(retiredMutex);
  retired.emplace_back(list, free);
  pendingFlag().store(true, std::memory_order_relaxed);
}

void EventReclaimer::Collect() {
  // Only the main thread fires, so only it knows no fire is walking a list.
  if (!MainThread::IsMainThread() || firing() > 0) return;
  std::vector<std::pair<void*, void (*)(void*)>> batch;
  {
    std::lock_guard lock(retiredMutex);
    // A subscriber that loaded a retired list before it was retired is still
    // counted in writers(); one arriving later can only see the current list.
    if (writers().load(std::memory_order_seq_cst) != 0) return;
    batch.swap(retired);
    pendingFlag().store(false, std::memory_order_relaxed);
  }
  for (auto& [p, free] : batch) free(p);
}

}  // namespace busway
