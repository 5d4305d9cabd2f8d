/*
 * Hands callbacks to the main thread and counts background work in flight. Post queues under a
 * lock and raises posted_, which RunPending tests before RunPosted takes the batch. Begin and End
 * must pair up, since the last End wakes WaitForWork.
 */
#include "engine/core/main_thread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace busway {
namespace {
std::mutex queueMutex;
std::vector<std::function<void()>> queue, running;
// Until a thread claims the role, it belongs to the one that ran static initialisation.
std::thread::id mainThreadId = std::this_thread::get_id();

std::mutex workMutex;
std::condition_variable workIdle;
}  // namespace

void MainThread::Post(std::function<void()> callback) {
  std::lock_guard lock(queueMutex);
  queue.push_back(std::move(callback));
  // Raised inside the lock, so RunPosted can't lower it with this callback still queued.
  posted_.store(true, std::memory_order_release);
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == mainThreadId; }
void MainThread::ClaimCurrentThread() { mainThreadId = std::this_thread::get_id(); }

void MainThread::RunPosted() {
  {
    std::lock_guard lock(queueMutex);
    running.swap(queue);
    posted_.store(false, std::memory_order_relaxed);
  }
  // Runs without the lock, so a callback may Post.
  for (auto& cb : running) cb();
  running.clear();
}

size_t MainThread::PendingCount() {
  std::lock_guard lock(queueMutex);
  return queue.size();
}

void MainThread::Clear() {
  std::lock_guard lock(queueMutex);
  queue.clear();
  posted_.store(false, std::memory_order_relaxed);
}

void BackgroundWork::Begin() {
  std::lock_guard lock(workMutex);
  ++outstanding_;
}

void BackgroundWork::End() {
  std::lock_guard lock(workMutex);
  if (--outstanding_ <= 0) {
    outstanding_.store(0);
    workIdle.notify_all();
  }
}

int BackgroundWork::Outstanding() {
  std::lock_guard lock(workMutex);
  return outstanding_;
}

bool BackgroundWork::WaitForWork(double maxSeconds) {
  std::unique_lock lock(workMutex);
  // The predicate covers spurious wake-ups and work that ended before the wait.
  return workIdle.wait_for(lock, std::chrono::duration<double>(maxSeconds), [] { return outstanding_ == 0; });
}

}  // namespace busway
