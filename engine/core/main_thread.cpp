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
// Set under queueMutex when something is posted; most frames find it clear
// and take no lock.
std::atomic<bool> posted{false};
std::thread::id mainThreadId = std::this_thread::get_id();

std::mutex workMutex;
std::condition_variable workIdle;
// Changed under workMutex; read without it for the frame's quick idle check.
std::atomic<int> outstanding{0};
}  // namespace

void MainThread::Post(std::function<void()> callback) {
  std::lock_guard lock(queueMutex);
  queue.push_back(std::move(callback));
  posted.store(true, std::memory_order_release);
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == mainThreadId; }
void MainThread::ClaimCurrentThread() { mainThreadId = std::this_thread::get_id(); }

void MainThread::RunPending() {
  if (!posted.load(std::memory_order_acquire)) return;
  {
    std::lock_guard lock(queueMutex);
    running.swap(queue);
    posted.store(false, std::memory_order_relaxed);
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
  posted.store(false, std::memory_order_relaxed);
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
