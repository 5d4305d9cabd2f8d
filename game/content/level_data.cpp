/*
 * Translates the level enums to and from the names used in text, and looks up road pieces by name.
 * Most name tables are indexed by the enum's value, so the order of a table is part of its
 * meaning. The parsers compare text exactly, case included, and on failure return false and leave
 * `out` as it was.
 */
#include "game/content/level_data.h"

namespace busway {

std::string_view ModeFolder(GameMode mode) {
  switch (mode) {
    case GameMode::Classic: return "classic";
    case GameMode::Pro: return "pro";
    case GameMode::Reverse: return "reverse";
  }
  // Reached only by a value outside the enum, which is treated as classic.
  return "classic";
}

bool ParseGameMode(std::string_view text, GameMode& out) {
  static constexpr struct {
    std::string_view folder, display, number;
    GameMode mode;
  } kModes[] = {{"classic", "Classic", "0", GameMode::Classic},
                {"pro", "Pro", "1", GameMode::Pro},
                {"reverse", "Reverse", "2", GameMode::Reverse}};
  // A mode may be written in three ways: "pro", "Pro" and "1" all give GameMode::Pro.
  for (const auto& m : kModes) {
    if (text == m.folder || text == m.display || text == m.number) {
      out = m.mode;
      return true;
    }
  }
  return false;
}

std::string_view PatchTypeName(PatchType type) {
  static constexpr std::string_view kNames[] = {"StartingPoint", "Straight", "Container", "LeftTurn",
                                                "RightTurn",     "UTurn",    "FinishPoint"};
  int i = static_cast<int>(type);
  return i >= 0 && i < kPatchTypeCount ? kNames[i] : "Unknown";
}

namespace {
// These tables serve both writing and parsing, so moving an entry changes what existing text
// means.
constexpr std::string_view kPropNames[] = {"Cones", "Barrels", "Barrier1", "Barrier2", "Boxes", "Rods"};
constexpr std::string_view kHurdleNames[] = {"cone", "barrel", "barrier1", "barrier2", "box", "rod"};
constexpr std::string_view kLookNames[] = {"day", "port", "evening", "wet"};
}  // namespace

std::string_view LevelLookName(LevelLook look) {
  int i = static_cast<int>(look);
  return i >= 0 && i < kLevelLookCount ? kLookNames[i] : "day";
}

bool ParseLevelLook(std::string_view text, LevelLook& out) {
  for (int i = 0; i < kLevelLookCount; ++i) {
    if (text == kLookNames[i]) {
      out = static_cast<LevelLook>(i);
      return true;
    }
  }
  return false;
}

std::string_view PropTypeName(PropType type) {
  int i = static_cast<int>(type);
  return i >= 0 && i < kPropTypeCount ? kPropNames[i] : "Unknown";
}

bool ParsePropType(std::string_view text, PropType& out) {
  for (int i = 0; i < kPropTypeCount; ++i) {
    if (text == kPropNames[i]) {
      out = static_cast<PropType>(i);
      return true;
    }
  }
  return false;
}

// There is no range check here, so `kind` must be one of the six listed kinds.
std::string_view HurdleKindName(HurdleKind kind) { return kHurdleNames[static_cast<int>(kind)]; }

bool ParseHurdleKind(std::string_view text, HurdleKind& out) {
  for (int i = 0; i < 6; ++i) {
    if (text == kHurdleNames[i]) {
      out = static_cast<HurdleKind>(i);
      return true;
    }
  }
  return false;
}

// The styles and the props line up one to one.
HurdleKind HurdleKindOf(PropType style) { return static_cast<HurdleKind>(static_cast<int>(style)); }

// Each pitch is greater than the prop's width in BuildProp. Barrier1 is 1.8 m wide, so at 1.9 m
// two side by side leave 0.1 m between them.
float HurdlePitch(HurdleKind kind) {
  switch (kind) {
    case HurdleKind::Cone: return 0.9f;
    case HurdleKind::Barrel: return 1.1f;
    case HurdleKind::Barrier1: return 1.9f;
    case HurdleKind::Barrier2: return 1.7f;
    case HurdleKind::Box: return 1.2f;
    case HurdleKind::Rod: return 0.8f;
  }
  return 1.0f;
}

const PieceData* PatchLibrary::Find(std::string_view name) const {
  // The first match wins. The pointer leads into the library's own list, so it must not outlive
  // the library.
  for (const PieceData& p : pieces) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

}  // namespace busway
