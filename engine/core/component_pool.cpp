#include "engine/core/component_pool.h"

#include <atomic>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace busway {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 64;          // up to 1 KiB
constexpr std::size_t kBlockBytes = 16 * 1024;

struct FreePlace {
  FreePlace* next;
};
struct SizeClass {
  FreePlace* free = nullptr;
  char* next = nullptr;  // the unused rest of the newest block
  char* end = nullptr;
};

// Components are made and freed on the main thread; the lock only keeps a
// stray thread (one dropping the last Ref to an object) from corrupting the
// lists, and is never contended: a flag, not a mutex, whose lock and unlock
// were two thirds of what a free cost.
class SpinLock {
 public:
  void lock() {
    while (held_.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
  }
  void unlock() { held_.clear(std::memory_order_release); }

 private:
  std::atomic_flag held_ = ATOMIC_FLAG_INIT;
};

struct Pool {
  SpinLock mutex;
  SizeClass classes[kClasses];
  std::vector<void*> blocks;  // never given back: a process-long reserve
};

Pool& ThePool() {
  // Never destroyed: components of a world torn down at exit still free into it.
  static Pool* pool = new Pool();
  return *pool;
}

}  // namespace

void* ComponentPool::Allocate(std::size_t size) {
  std::size_t c = (size + kGrain - 1) / kGrain;
  if (!kPooled || c >= kClasses) return ::operator new(size);
  Pool& pool = ThePool();
  std::lock_guard<SpinLock> lock(pool.mutex);
  SizeClass& sc = pool.classes[c];
  if (FreePlace* p = sc.free) {
    sc.free = p->next;
    return p;
  }
  const std::size_t bytes = c * kGrain;
  if (sc.next == nullptr || static_cast<std::size_t>(sc.end - sc.next) < bytes) {
    char* block = static_cast<char*>(::operator new(kBlockBytes));
    pool.blocks.push_back(block);
    sc.next = block;
    sc.end = block + kBlockBytes;
  }
  void* p = sc.next;
  sc.next += bytes;
  return p;
}

void ComponentPool::Free(void* p, std::size_t size) noexcept {
  if (!p) return;
  std::size_t c = (size + kGrain - 1) / kGrain;
  if (!kPooled || c >= kClasses) return ::operator delete(p);
  Pool& pool = ThePool();
  std::lock_guard<SpinLock> lock(pool.mutex);
  SizeClass& sc = pool.classes[c];
  sc.free = new (p) FreePlace{sc.free};
}

}  // namespace busway
