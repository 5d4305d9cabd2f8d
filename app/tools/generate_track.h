#pragma once
// busway generate-track: runs the track generator over the shipped piece
// library in a bare scene, as a level designer presses its button, and
// prints a line a run: the level root, whether it is still active, its prop
// style, its pieces in order and how many hurdles it stood up. --out writes
// the last run's level in the shipped level format. The same seed gives the
// same tracks.

#include <cstdint>
#include <string>

namespace busway {

struct GenerateTrackOptions {
  std::string dataDir;  // the shipped data/ folder; empty: the one the game finds
  int length = 6;       // pieces a track, start and finish included
  int hurdles = 3;      // most hurdles a track
  bool containers = false;
  int runs = 1;
  uint64_t seed = 1;
  std::string out;      // level file of the last run; empty: none
};

// Exit status: 0 when every run built a level (and the file was written), 1
// otherwise, with the reason on standard error.
int RunGenerateTrack(const GenerateTrackOptions& options);

}  // namespace busway
