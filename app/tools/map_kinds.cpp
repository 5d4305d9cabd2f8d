/*
 * Sorts a level's objects into kinds by their names and gives each kind a label and a colour.
 * MapKindOf climbs from an object towards the root, trims each name with Stem and looks it up in
 * KindNames; MapMark then finds the entry of Kinds with the label found. The label text is the one
 * link between the two tables. Both are built on first use and not changed afterwards, so the
 * references handed out stay valid until the program exits.
 */
#include "app/tools/map_kinds.h"

#include <algorithm>
#include <cstring>

#include "engine/core/transform.h"

namespace busway {
namespace {

// Object names (before their number) of each kind, and the parents whose
// parts all take the parent's kind.
struct Names {
  // Must match a label in Kinds letter for letter, or MapMark turns the object into "Other".
  const char* label;
  std::vector<const char*> names;
};

// Names are compared whole against a trimmed stem, so "Barrier" does not catch "Barrier1_" and the
// order of the entries does not matter.
const std::vector<Names>& KindNames() {
  static const std::vector<Names> names = {
      {"Ground", {"Floor"}},
      {"Road", {"Surface", "ApronSurface"}},
      {"Centre line", {"CentreLine"}},
      {"Wall (a barrier)", {"WallLeft", "WallRight", "ApronWallLeft", "ApronWallRight", "StartWall"}},
      {"Barrier block, end wall", {"Barrier", "EndWall"}},
      {"Container (a barrier)", {"Container"}},
      {"Cone (a hurdle)", {"Cone"}},
      {"Barrel (a hurdle)", {"Barrel"}},
      {"Striped board (a hurdle)", {"Barrier1_"}},
      {"Concrete block (a hurdle)", {"Barrier2_"}},
      {"Crate (a hurdle)", {"Box"}},
      {"Bollard (a hurdle)", {"Rod"}},
      {"Finish line", {"FinishLine"}},
      {"Bus stop bay", {"BusStop"}},
      {"Shelter, stop sign", {"ShelterRoof", "ShelterBack", "ShelterPost", "StopSignPost", "StopSign"}},
      {"Waiting passenger", {"Passenger"}},
      {"Parking bay", {"ParkingBay"}},
      {"Guide arrow", {"Arrow"}},
      {"Building over the road", {"Building", "PillarLeft", "PillarRight"}},
      {"Ramp zone", {"RampZone"}},
      {"Spinning sign", {"SpinningSign"}},
      {"Ball toy", {"Ball"}},
  };
  return names;
}

// Chosen apart: any two differ by at least 0.2 summed over the channels.
const std::vector<MapKind>& Kinds() {
  // "Other" must stay the last entry, because MapMark falls back on the end of the list. The
  // trailing true marks kinds whose legend swatch is a ring.
  static const std::vector<MapKind> kinds = {
      {"Ground", Color(0.32f, 0.55f, 0.28f)},
      {"Road", Color(0.22f, 0.22f, 0.24f)},
      {"Centre line", Color(1.0f, 0.95f, 0.55f)},
      {"Wall (a barrier)", Color(0.85f, 0.85f, 0.8f)},
      {"Barrier block, end wall", Color(0.8f, 0.1f, 0.1f)},
      {"Container (a barrier)", Color(0.45f, 0.25f, 0.6f)},
      {"Cone (a hurdle)", Color(1.0f, 0.45f, 0.0f)},
      {"Barrel (a hurdle)", Color(0.1f, 0.35f, 0.8f)},
      {"Striped board (a hurdle)", Color(1.0f, 0.35f, 0.6f)},
      {"Concrete block (a hurdle)", Color(0.55f, 0.55f, 0.55f)},
      {"Crate (a hurdle)", Color(0.55f, 0.35f, 0.15f)},
      {"Bollard (a hurdle)", Color(0.9f, 0.9f, 0.0f)},
      {"Unseen hurdle", Color(1.0f, 0.0f, 1.0f), true},
      {"Outline of a round hurdle", Color(0.05f, 0.05f, 0.05f), true},
      {"Finish line", Color(1.0f, 1.0f, 1.0f)},
      {"Bus stop bay", Color(0.95f, 0.65f, 0.1f)},
      {"Shelter, stop sign", Color(0.1f, 0.3f, 0.45f)},
      {"Waiting passenger", Color(1.0f, 0.75f, 0.8f)},
      {"Parking bay", Color(0.3f, 0.55f, 1.0f)},
      {"Guide arrow", Color(0.15f, 0.95f, 0.35f)},
      {"Building over the road", Color(0.78f, 0.56f, 0.44f)},
      {"Ramp zone", Color(0.6f, 0.5f, 0.0f)},
      {"Spinning sign", Color(0.0f, 0.6f, 0.6f)},
      {"Ball toy", Color(0.6f, 0.0f, 0.3f)},
      {"Route (its middle)", Color(0.55f, 0.8f, 1.0f)},
      {"Start and its heading", Color(0.1f, 0.9f, 1.0f)},
      {"Start (driven in reverse)", Color(1.0f, 0.2f, 0.8f)},
      {"Other", Color(0.4f, 0.4f, 0.0f)},
  };
  return kinds;
}

// Cuts a name at its first digit or space: "Cone12" gives "Cone" and "Barrier7" gives "Barrier".
// The two numbered props are tested first, since the cut would shorten "Barrier1_3" to "Barrier"
// and make a striped board a barrier block. A name that starts with a digit gives an empty stem,
// which matches nothing.
std::string Stem(const std::string& name) {
  for (const char* prop : {"Barrier1_", "Barrier2_"}) {
    if (name.rfind(prop, 0) == 0) return prop;
  }
  size_t cut = name.find_first_of("0123456789 ");
  return cut == std::string::npos ? name : name.substr(0, cut);
}

// Null means the name is not listed, which tells MapKindOf to try the parent.
const char* LabelOfName(const std::string& stem) {
  for (const Names& kind : KindNames()) {
    for (const char* name : kind.names) {
      if (stem == name) return kind.label;
    }
  }
  return nullptr;
}

}  // namespace

const std::vector<MapKind>& MapKinds() { return Kinds(); }

const MapKind& MapMark(const std::string& label) {
  for (const MapKind& k : Kinds()) {
    if (k.label == label) return k;
  }
  return Kinds().back();
}

const MapKind& MapKindOf(const GameObject& o) {
  // The nearest object up the tree with a known name: a cone's own name, a
  // board's stripes by the board, a bay's paint by its stop.
  for (const Transform* t = o.transform(); t; t = t->parent()) {
    // The object's own name is tried before its parents', so a "StopSign" under a "BusStop" keeps
    // the sign's colour instead of the bay's.
    if (const char* label = LabelOfName(Stem(t->gameObject()->name()))) return MapMark(label);
  }
  return MapMark("Other");
}

}  // namespace busway
