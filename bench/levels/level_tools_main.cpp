// The level tools on their own, for timing them without the game's start-up.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/tools/render_level.h"
#include "app/tools/validate_levels.h"

// Picks the tool from the first argument and returns that tool's result; an unknown tool or a
// wrong argument count for render prints the usage and returns 2.
int main(int argc, char** argv) {
  using namespace busway;
  std::string tool = argc > 1 ? argv[1] : "";
  if (tool == "validate") {
    ValidateOptions options;
    // With no mode, or with "all", options.mode keeps its default.
    if (argc > 2 && std::string(argv[2]) != "all") {
      GameMode mode;
      if (!ParseGameMode(argv[2], mode)) {
        std::fprintf(stderr, "unknown mode %s\n", argv[2]);
        return 2;
      }
      options.mode = mode;
    }
    // atoi turns text that is not a number into 0.
    if (argc > 3) options.vehicle = std::atoi(argv[3]);
    return RunValidateLevels(options);
  }
  if (tool == "render" && argc == 5) {
    RenderLevelOptions options;
    options.mode = argv[2];
    options.number = std::atoi(argv[3]);
    options.output = argv[4];
    return RunRenderLevel(options);
  }
  std::fprintf(stderr, "usage: level_tools validate [MODE|all [VEHICLE]] | render MODE N OUT.png\n");
  return 2;
}
