#pragma once
// One worker thread running tasks in the order they were queued, so fetch and
// activate never overlap. Every queued task is BackgroundWork until it has run;
// tasks still queued at Stop are dropped (their work ends unrun).

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace busway {

class SerialWorker {
 public:
  SerialWorker() = default;
  ~SerialWorker() { Stop(); }
  SerialWorker(const SerialWorker&) = delete;
  SerialWorker& operator=(const SerialWorker&) = delete;

  // Starts the thread on first use; after Stop, the next Post starts a new one.
  void Post(std::function<void()> task);
  // Waits for the running task, drops the queued ones and joins the thread.
  void Stop();

 private:
  void Loop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace busway
