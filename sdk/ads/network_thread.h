#pragma once
// The network's own thread: runs handed-over callbacks one at a time, in the
// order they were handed over. Each callback was counted as background work
// when it was handed over and is uncounted once it ran (or was dropped at
// shutdown), so a deterministic frame waits for exactly these callbacks.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace busway {

class NetworkThread {
 public:
  NetworkThread();
  // Drops what has not run yet and joins.
  ~NetworkThread();
  NetworkThread(const NetworkThread&) = delete;
  NetworkThread& operator=(const NetworkThread&) = delete;

  // Counts the callback as background work and queues it.
  void Post(std::function<void()> callback);
  bool IsNetworkThread() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace busway
