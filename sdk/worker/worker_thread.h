#pragma once
// One worker thread running handed-over tasks one at a time, in the order they
// were handed over: the ad network's thread and the remote configuration's
// fetch-and-activate queue are both one of these. Every queued task counts as
// background work until it has run (or was dropped), so a deterministic frame
// waits for exactly these tasks.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace busway {

class WorkerThread {
 public:
  // `name` starts the error line of a task that throws.
  explicit WorkerThread(std::string name);
  ~WorkerThread() { Stop(); }
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Counts the task as background work and queues it; the thread starts on
  // first use, and again after a Stop.
  void Post(std::function<void()> task);
  // Waits for the running task, drops the queued ones and joins the thread.
  // A task may stop its own worker: the thread then ends after that task.
  void Stop();

 private:
  void Loop(unsigned generation);
  void RunOne(const std::function<void()>& task) const;

  const std::string name_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool stopping_ = false;
  // Each Stop begins a new generation; a thread left running by a task that
  // stopped its own worker sees it and ends instead of taking later tasks.
  unsigned generation_ = 0;
  std::thread thread_;
};

}  // namespace busway
