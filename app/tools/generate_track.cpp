/*
 * Sets up a bare world with one generator, presses it once a run and keeps a record of each
 * result, then prints the records and optionally exports the last one. Seeding comes before any
 * generation, and the world is reset after the last use of the level roots. A failed run stops the
 * loop, but the runs before it are still printed.
 */
#include "app/tools/generate_track.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "app/runtime/data_folders.h"
#include "engine/core/core.h"
#include "game/content/content.h"
#include "game/presentation/patch_builder.h"
#include "game/presentation/track_export.h"
#include "game/presentation/track_generator.h"

namespace busway {
namespace {

// The generator logs every piece's type at each run; a designer wants only
// what went wrong.
class ProblemsToStderr : public LogSink {
 public:
  void Write(LogLevel level, std::string_view line) override {
    if (level == LogLevel::Info) return;
    // A string_view need not end in a null character, so its length is passed as the precision.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  }
};

constexpr double kSettleStep = 0.1;  // long enough for a physics step

// One generator serves all the runs, so its style and hurdle count are copied here before the next
// run changes them.
struct Run {
  Ref<GameObject> root;
  PropType style;
  int hurdles;
};

std::string Describe(const Run& run) {
  std::string line = run.root->name() + ": " + (run.root->activeSelf() ? "active" : "inactive") + ", style " +
                     std::string(PropTypeName(run.style)) + ", pieces ";
  bool first = true;
  for (const auto& child : run.root->children()) {
    // Inactive children and those without a Patch are left out, so the list reads like "A > B > C"
    // with just the track's live pieces.
    if (!child->activeSelf() || !child->GetComponent<Patch>()) continue;
    line += (first ? "" : " > ") + PieceNameOf(*child);
    first = false;
  }
  return line + ", hurdles " + std::to_string(run.hurdles);
}

}  // namespace

int RunGenerateTrack(const GenerateTrackOptions& options) {
  std::string dataDir = options.dataDir.empty() ? ResolveDataFolders("").assets : options.dataDir;
  World::Reset();
  Log::ClearSinks();
  // The sink goes in before the library is loaded, so that a loading error reaches standard error.
  Log::AddSink(std::make_shared<ProblemsToStderr>());
  Random::InitState(options.seed);
  auto library = LoadTrackPieces(dataDir + "/patches.json");
  if (!library) {  // the reason is logged
    World::Reset();
    Log::ClearSinks();
    return 1;
  }
  SceneManager::Register(0, "TrackGenerator", [](Scene&) {});
  SceneManager::LoadScene(0);
  World::Get().Frame();

  auto* generator = GameObject::Create("TrackGenerator")->AddComponent<TrackGenerator>();
  generator->patches = BuildPatchTemplates(library.value);
  generator->trackLength = options.length;
  generator->hurdleCounts = options.hurdles;
  generator->isContainer = options.containers;

  std::vector<Run> runs;
  int status = 0;
  for (int i = 0; i < options.runs && status == 0; ++i) {
    GameObject* before = generator->levelParent.get();
    generator->GenerateTrack();
    // Success is judged by the root: a run that leaves none, or the same one as before, built
    // nothing.
    if (!generator->levelParent || generator->levelParent.get() == before) {
      status = 1;  // the reason is logged
      break;
    }
    runs.push_back({generator->levelParent, generator->propType, generator->hurdleSpawnCount});
    // A designer presses the button once a frame: the frame's physics step
    // settles the pieces just placed, and pieces drawn again are destroyed.
    World::Get().Frame(kSettleStep);
  }
  // Printing waits until the runs are over, so "active" or "inactive" shows how later runs left an
  // earlier level.
  for (const Run& run : runs) {
    if (run.root) std::printf("%s\n", Describe(run).c_str());
  }
  // The file is written only when no run failed, and from the last root alone.
  if (status == 0 && !options.out.empty() && !runs.empty()) {
    auto level = DescribeTrack(*runs.back().root, library.value);
    std::string fault = level ? WriteLevelFile(options.out, level.value) : level.error;
    if (!fault.empty()) {
      std::fprintf(stderr, "generate-track: %s\n", fault.c_str());
      status = 1;
    }
  }
  World::Reset();
  Log::ClearSinks();
  return status;
}

}  // namespace busway
