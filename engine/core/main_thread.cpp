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
std::thread::id mainThreadId = std::this_thread::get_id();

std::mutex workMutex;
std::condition_variable workIdle;
// Changed under workMutex; read without it for the frame's quick idle check.
std::atomic<int> outstanding{0};
}  // namespace

void MainThread::Post(std::function<void()> callback) {
  std::lock_guard lock(queueMutex);
  queue.push_back(std::move(callback));
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == mainThreadId; }
void MainThread::ClaimCurrentThread() { mainThreadId = std::this_thread::get_id(); }

void MainThread::RunPending() {
  {
    std::lock_guard lock(queueMutex);
    running.swap(queue);
  }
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
}

void BackgroundWork::Begin() {
  std::lock_guard lock(workMutex);
  ++outstanding;
}

void BackgroundWork::End() {
  std::lock_guard lock(workMutex);
  if (--outstanding <= 0) {
    outstanding.store(0);
    workIdle.notify_all();
  }
}

int BackgroundWork::Outstanding() {
  std::lock_guard lock(workMutex);
  return outstanding;
}

bool BackgroundWork::WaitIdle(double maxSeconds) {
  // Most frames start with nothing in flight: no lock, no reading of the clock.
  if (outstanding.load(std::memory_order_acquire) == 0) return true;
  std::unique_lock lock(workMutex);
  return workIdle.wait_for(lock, std::chrono::duration<double>(maxSeconds), [] { return outstanding == 0; });
}

}  // namespace busway
