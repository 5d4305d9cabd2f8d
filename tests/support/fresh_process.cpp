/*
 * Gives each test a clean engine and the means to drive it. Set-up clears the main thread queue,
 * the world and the registered statics before a memory log is attached; after that, tests advance
 * time by running frames of fixed length.
 */
#include "tests/support/fresh_process.h"

#include <cstdlib>
#include <filesystem>

namespace busway::testing {

void ResetProcessState() {
  MainThread::Clear();
  World::Reset();
  StaticState::ResetAll();
}

void EngineTest::SetUp() {
  ResetProcessState();
  log_ = std::make_shared<MemorySink>();
  Log::ClearSinks();
  Log::AddSink(log_);
}

void EngineTest::TearDown() {
  // Tear the world down while the test's log still listens.
  World::Reset();
  Log::ClearSinks();
}

void EngineTest::Frames(int n) {
  for (int i = 0; i < n; ++i) World::Get().Frame(1.0 / 60.0);
}

void EngineTest::RunFor(double seconds) {
  // Sums of 1/60 carry rounding errors; without the small margin, a total just short of the target
  // would cost an extra frame.
  double end = Time::unscaledTime() + seconds - 1e-9;
  while (Time::unscaledTime() < end) World::Get().Frame(1.0 / 60.0);
}

Scene& EngineTest::EmptyScene() {
  if (!SceneManager::IsRegistered(0)) SceneManager::Register(0, "Empty", [](Scene&) {});
  SceneManager::LoadScene(0);
  Frames(1);
  return SceneManager::GetActiveScene();
}

void EngineTest::UseShippedData() {
  const char* source = std::getenv("BUSWAY_SOURCE_DIR");
  std::string data = std::string(source ? source : ".") + "/data";
  Application::set_setting("assets", data);
  Application::set_setting("config", data + "/config.json");
}

GameObject* EngineTest::Named(const std::string& name) {
  GameObject* found = nullptr;
  World::Get().ForEachLoadedRoot([&](GameObject* root) {
    // Passing true includes inactive objects; the first match wins.
    for (Transform* t : root->GetComponentsInChildren<Transform>(true)) {
      if (!found && t->gameObject()->name() == name) found = t->gameObject();
    }
  });
  return found;
}

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "busway-test-XXXXXX").string();
  // mkdtemp overwrites the X characters in place, so it needs a writable buffer.
  char* made = ::mkdtemp(tmpl.data());
  path_ = made ? made : tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload reports failure without throwing, which matters in a destructor.
  std::filesystem::remove_all(path_, ec);
}

}  // namespace busway::testing
