/*
 * Runs posted callbacks on one owned thread. Post queues under the mutex and wakes Run, which
 * takes the oldest and calls it with the lock released, so a callback may itself post. The
 * destructor stops the loop and drops what is still queued.
 */
#include "sdk/ads/network_thread.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"

namespace busway {

// thread_ is declared last, so the mutex, queue and flag exist before Run uses them.
NetworkThread::NetworkThread() : thread_([this] { Run(); }) {}

NetworkThread::~NetworkThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Balances Begin for queued callbacks only; one already taken out is ended by Run, and join
    // waits for it.
    for (size_t i = 0; i < queue_.size(); ++i) BackgroundWork::End();
    queue_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

void NetworkThread::Post(std::function<void()> callback) {
  // Counted before queueing, so Run cannot reach End ahead of the matching Begin.
  BackgroundWork::Begin();
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(callback));
  }
  wake_.notify_one();
}

void NetworkThread::Run() {
  for (;;) {
    std::function<void()> callback;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      callback = std::move(queue_.front());
      queue_.pop_front();
    }
    // A throwing game handler must not take the network, or a waiting frame, down.
    try {
      callback();
    } catch (const std::exception& e) {
      Log::Error(std::string("ad network: an advert callback threw: ") + e.what());
    } catch (...) {
      Log::Error("ad network: an advert callback threw");
    }
    BackgroundWork::End();
  }
}

}  // namespace busway
