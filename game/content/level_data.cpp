#include "game/content/level_data.h"

namespace busway {

std::string_view ModeFolder(GameMode mode) {
  switch (mode) {
    case GameMode::Classic: return "classic";
    case GameMode::Pro: return "pro";
    case GameMode::Reverse: return "reverse";
  }
  return "classic";
}

bool ParseGameMode(std::string_view text, GameMode& out) {
  static constexpr struct {
    std::string_view folder, display, number;
    GameMode mode;
  } kModes[] = {{"classic", "Classic", "0", GameMode::Classic},
                {"pro", "Pro", "1", GameMode::Pro},
                {"reverse", "Reverse", "2", GameMode::Reverse}};
  for (const auto& m : kModes) {
    if (text == m.folder || text == m.display || text == m.number) {
      out = m.mode;
      return true;
    }
  }
  return false;
}

const PieceData* PatchLibrary::Find(std::string_view name) const {
  for (const PieceData& p : pieces) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

}  // namespace busway
