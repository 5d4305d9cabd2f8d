#pragma once
// Boots the game on a world (a manual clock headless or under a script, the
// steady clock in a window) and runs frames. The same loop serves the window,
// the headless demo and scripts.

#include <functional>
#include <memory>
#include <string>

#include "app/runtime/data_folders.h"
#include "app/runtime/launch_options.h"
#include "engine/core/log.h"

namespace busway {

class GameRuntime {
 public:
  // The run keeps its last lines in memory (a script watches its own texts).
  static constexpr size_t kMemoryLogLines = 4096;

  explicit GameRuntime(LaunchOptions options);
  ~GameRuntime();

  // Sets up folders, log, preferences and scenes and asks for the first scene.
  // False (with a message on stderr) when the launch cannot go ahead.
  bool Boot();
  void Frame();
  void Frames(int n);
  // Runs after every frame while the game runs (the window draws a scripted
  // run with it); empty: nothing.
  void set_afterFrame(std::function<void()> hook) { afterFrame_ = std::move(hook); }
  bool running() const;
  // Ends the run like a player quitting: quit hooks, a final save.
  void Quit();

  const LaunchOptions& options() const { return options_; }
  const DataFolders& folders() const { return folders_; }
  MemorySink& log() { return *memoryLog_; }

 private:
  bool ConnectLog();
  void ConnectServices();
  LaunchOptions options_;
  std::function<void()> afterFrame_;
  DataFolders folders_;
  std::shared_ptr<MemorySink> memoryLog_;
  std::shared_ptr<LogSink> stdoutLog_, fileLog_;
};

}  // namespace busway
