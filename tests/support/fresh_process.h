#pragma once
// A fresh process for every test: a new world on a manual clock, every static
// of the engine and the game back at its starting value, and a memory log.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/core.h"

namespace busway::testing {

// Resets the world and every registered static.
void ResetProcessState();

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs n frames of exactly 1/60 s each.
  void Frames(int n);
  // Runs frames until `seconds` of real (unscaled) time have passed.
  void RunFor(double seconds);
  // Registers an empty scene under build index 0 and loads it, so objects created
  // afterwards live in a loaded scene.
  Scene& EmptyScene();
  // Points the launch settings at the source tree's data/ folder, as a run from
  // the build does, so scene builders find the shipped levels and configuration.
  static void UseShippedData();

  // Any loaded object of that name, active or not (null when there is none).
  static GameObject* Named(const std::string& name);
  static bool Active(const std::string& name) {
    GameObject* o = Named(name);
    return o && o->activeInHierarchy();
  }

  bool Logged(const std::string& text) const { return log_->Contains(text); }
  size_t LogCount(const std::string& text) const { return log_->Count(text); }
  std::shared_ptr<MemorySink> log_;
};

// A temporary folder removed at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace busway::testing
