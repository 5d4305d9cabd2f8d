#include "sdk/worker/worker_thread.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"

namespace busway {

WorkerThread::WorkerThread(std::string name) : name_(std::move(name)) {}

void WorkerThread::Post(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  if (stopping_) return;
  BackgroundWork::Begin();
  tasks_.push_back(std::move(task));
  if (!thread_.joinable()) thread_ = std::thread([this, generation = generation_] { Loop(generation); });
  wake_.notify_one();
}

void WorkerThread::Stop() {
  std::thread thread;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    ++generation_;
    thread.swap(thread_);
    wake_.notify_all();
  }
  if (thread.joinable()) {
    // A task that stops its own worker cannot wait for itself.
    if (thread.get_id() == std::this_thread::get_id()) {
      thread.detach();
    } else {
      thread.join();
    }
  }
  std::lock_guard lock(mutex_);
  for (size_t i = 0; i < tasks_.size(); ++i) BackgroundWork::End();
  tasks_.clear();
  stopping_ = false;
}

void WorkerThread::Loop(unsigned generation) {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || generation_ != generation || !tasks_.empty(); });
    if (stopping_ || generation_ != generation) return;
    auto task = std::move(tasks_.front());
    tasks_.pop_front();
    lock.unlock();
    RunOne(task);
    lock.lock();
    if (generation_ != generation) {
      // Stopped by its own task: the worker may be gone once the lock is let go.
      lock.unlock();
      BackgroundWork::End();
      return;
    }
    BackgroundWork::End();
  }
}

// A throwing task must not take the worker, or a frame waiting for it, down.
void WorkerThread::RunOne(const std::function<void()>& task) const {
  try {
    task();
  } catch (const std::exception& e) {
    Log::Error(name_ + ": a task threw: " + e.what());
  } catch (...) {
    Log::Error(name_ + ": a task threw");
  }
}

}  // namespace busway
