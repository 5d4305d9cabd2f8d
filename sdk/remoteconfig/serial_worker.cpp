/*
 * Runs posted tasks one at a time on a thread that the first post starts. Each accepted task has
 * one Begin, matched by an End after it runs or when Stop drops it.
 */
#include "sdk/remoteconfig/serial_worker.h"

#include "engine/core/main_thread.h"

namespace busway {

void SerialWorker::Post(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  if (stopping_) return;
  BackgroundWork::Begin();
  tasks_.push_back(std::move(task));
  if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
  wake_.notify_one();
}

void SerialWorker::Stop() {
  std::thread thread;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Taking the handle out under the lock lets the join happen unlocked; Loop needs the mutex to
    // see stopping_ and return.
    thread.swap(thread_);
    wake_.notify_all();
  }
  if (thread.joinable()) {
    // A completion that stops its own worker cannot wait for itself.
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

void SerialWorker::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
    if (stopping_) return;
    auto task = std::move(tasks_.front());
    tasks_.pop_front();
    lock.unlock();
    // Runs unlocked, so a task may itself call Post.
    task();
    BackgroundWork::End();
    lock.lock();
  }
}

}  // namespace busway
