// Content files: a broken file is refused at load with its name and the
// member at fault; the shipped content loads whole and grows harder.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game/content/content.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {

// Feeds the content loaders broken and sound files and compares the error text they give back. The
// fixture writes its cases to a temporary directory and loads the small piece library that the
// level cases look their route names up in. Broken cases run from tables, one file and one
// expected message each. The shipped data is read as well, from the data folder under
// BUSWAY_SOURCE_DIR, or under the current directory when that variable is unset, so without it
// those tests depend on where they are run.
std::string SourceData() {
  const char* dir = std::getenv("BUSWAY_SOURCE_DIR");
  return std::string(dir ? dir : ".") + "/data";
}

// The stream is a temporary, so the file is flushed and closed before this returns and a loader
// can read it at once. Writing to a name already used replaces the old text.
void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// The comma goes before every item but the first, so the result fits between the brackets of a
// JSON array: three of X give "X, X, X", and n = 0 gives an empty string.
std::string Repeat(const std::string& item, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += (i ? ", " : "") + item;
  return out;
}

// The lengths fix what lies on a route: Start and Finish alone make 45 m, and with Straight
// between them 75 m. So a hurdle at 30 is on either route and one at 400 is on neither.
const char* kPatches = R"({"pieces": [
  {"name": "Start", "type": "StartingPoint", "length": 20, "curve": 0, "width": 10},
  {"name": "Straight", "type": "Straight", "length": 30, "curve": 0, "width": 10},
  {"name": "Finish", "type": "FinishPoint", "length": 25, "curve": 0, "width": 10}]})";

// googletest builds a new fixture object for each test, so each test has its own dir_ and must
// write the files it needs.
class LoaderTest : public testing::EngineTest {
 protected:
  // Goes through a file and LoadPatches, as the game's content does. The check is an EXPECT
  // because the ASSERT macros return without a value and so cannot stand in a function that
  // returns one.
  PatchLibrary Patches() {
    Write(dir_.File("patches.json"), kPatches);
    auto loaded = LoadPatches(dir_.File("patches.json"));
    EXPECT_TRUE(loaded.ok()) << loaded.error;
    return loaded.value;
  }
  testing::TempDir dir_;
};

// The members are std::string rather than const char* because some texts are put together at run
// time. `what` also names the case's file, so it must differ from case to case.
struct BadFile {
  std::string what;
  std::string text;      // empty: the file does not exist
  std::string expected;  // in the message, after the file name
};

// Each case must be refused with a message that starts with the file's path, holds the expected
// text and also stands in the log.
TEST_F(LoaderTest, ABrokenLevelNamesTheFileAndTheMember) {
  // The members of a sound level without the outer braces, so that a case can add members after
  // them. "hurdles" must stay last: the cases with too many hurdles cut the text just before it
  // and write their own list there.
  const std::string good = R"("duration": 60, "route": ["Start", "Straight", "Finish"], "spawnAt": 8, "hurdles": [])";
  // Several values are picked to pass one limit and fail the next. 4294967356 is 2^32 + 60, which
  // would wrap to a valid 60 in 32 bits; 1e39 fits a double but not a float; 1e400 fits neither.
  // 100000 hurdles of 41 characters make some 4.1 million, past the size limit of 1048576, while
  // 1001 of them make about 41000 and meet only the limit on entries. The nested brackets come to
  // 200000 characters, so depth alone refuses them.
  const BadFile cases[] = {
      {"missing file", "", "cannot open the file"},
      {"not JSON", "{\"duration\": 60,", "not JSON"},
      {"not an object", "[1, 2]", "(document): expected an object, got an array"},
      {"missing member", R"({"route": ["Start", "Finish"], "spawnAt": 8, "hurdles": []})", "duration: missing"},
      {"wrong type", R"({"duration": "long", "route": ["Start", "Finish"], "spawnAt": 8, "hurdles": []})",
       "duration: expected an integer, got a string"},
      {"wrong type deep", R"({"duration": 60, "route": ["Start", "Finish"], "spawnAt": 8,
          "hurdles": [{"kind": "cone", "at": 30, "offset": 1}, {"kind": "cone", "at": "far", "offset": 1}]})",
       "hurdles[1].at: expected a number, got a string"},
      {"unknown piece", R"({"duration": 60, "route": ["Start", "Bridge", "Finish"], "spawnAt": 8, "hurdles": []})",
       "route[1]: no piece named \"Bridge\""},
      {"route without finish", R"({"duration": 60, "route": ["Start", "Straight"], "spawnAt": 8, "hurdles": []})",
       "route[1]: a route starts with its one StartingPoint"},
      {"hurdle off the route", R"({"duration": 60, "route": ["Start", "Finish"], "spawnAt": 8,
          "hurdles": [{"kind": "cone", "at": 400, "offset": 0}]})", "hurdles[0].at: lies off the route"},
      {"unknown hurdle", R"({"duration": 60, "route": ["Start", "Finish"], "spawnAt": 8,
          "hurdles": [{"kind": "piano", "at": 30, "offset": 0}]})", "hurdles[0].kind: expected \"cone\", \"barrel\", \"barrier1\""},
      {"intro without waypoints", "{" + good + R"(, "intro": true, "introWaypoints": []})",
       "introWaypoints: a level with an intro needs at least one waypoint"},
      {"waypoint of two numbers", "{" + good + R"(, "intro": true,
          "introWaypoints": [{"position": [1, 2], "rotation": [0, 0, 0]}]})",
       "introWaypoints[0].position: expected 3 numbers, got 2"},
      {"number past double", R"({"duration": 60, "route": ["Start", "Finish"], "spawnAt": 8,
          "hurdles": [{"kind": "cone", "at": 30, "offset": 1e400}]})",
       "not JSON: hurdles[0].offset: number overflow parsing '1e400'"},
      {"number past float", R"({"duration": 60, "route": ["Start", "Finish"], "spawnAt": 1e39, "hurdles": []})",
       "spawnAt: expected a number of at most 1e+06, got 1e+39"},
      {"integer past 32 bits", R"({"duration": 4294967356, "route": ["Start", "Finish"], "spawnAt": 8, "hurdles": []})",
       "duration: expected a whole number from 1 to 3600, got 4294967356"},
      {"too many hurdles", "{" + good.substr(0, good.find("\"hurdles\"")) + "\"hurdles\": [" +
           Repeat(R"({"kind": "cone", "at": 30, "offset": 1})", 100000) + "]}",
       "more than 1048576"},
      {"too many hurdles in a small file", "{" + good.substr(0, good.find("\"hurdles\"")) + "\"hurdles\": [" +
           Repeat(R"({"kind": "cone", "at": 30, "offset": 1})", 1001) + "]}",
       "hurdles: 1001 entries, more than the 1000 a file may hold"},
      {"a route too long", R"({"duration": 60, "spawnAt": 8, "hurdles": [], "route": [)" +
           Repeat(R"("Straight")", 200000) + "]}",
       "more than 1048576"},
      {"a route too long in a small file", R"({"duration": 60, "spawnAt": 8, "hurdles": [], "route": [)" +
           Repeat(R"("Straight")", 201) + "]}",
       "route: 201 entries, more than the 200"},
      {"nested too deep", std::string(100000, '[') + std::string(100000, ']'), "nested deeper than 8 levels"},
  };
  PatchLibrary patches = Patches();
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.what);
    // A file name of its own for each case keeps one case's text from being read by another, which
    // the missing file case relies on.
    std::string path = dir_.File(c.what + ".json");
    if (!c.text.empty()) Write(path, c.text);
    // Empties the log before the load, so that the check below sees only what this case logged.
    log_->Clear();
    auto loaded = LoadLevel(path, patches, GameMode::Classic, 1);
    EXPECT_FALSE(loaded.ok());
    // rfind from position 0 can match only at the very start, so this tests for a prefix without
    // searching the rest of the message.
    EXPECT_EQ(loaded.error.rfind(path + ": ", 0), 0u) << loaded.error;
    // A search and not a comparison, since several expected texts are only a part of the message,
    // such as "more than 1048576".
    EXPECT_NE(loaded.error.find(c.expected), std::string::npos) << loaded.error;
    EXPECT_TRUE(Logged(loaded.error));
  }
}

TEST_F(LoaderTest, OnlyRegularFilesAreRead) {
  PatchLibrary patches = Patches();
  // Asserted, because without the fifo the load would fail for another reason and the test would
  // say nothing about file kinds. Mode 0600 lets the owner read it, so permissions are not what
  // refuses it.
  ASSERT_EQ(mkfifo(dir_.File("fifo.json").c_str(), 0600), 0);
  std::filesystem::create_directory(dir_.File("folder.json"));
  // A fifo nobody writes to blocked the load for good.
  EXPECT_EQ(LoadLevel(dir_.File("fifo.json"), patches, GameMode::Classic, 1).error,
            dir_.File("fifo.json") + ": not a regular file");
  EXPECT_EQ(LoadVehicles(dir_.File("folder.json")).error, dir_.File("folder.json") + ": not a regular file");
  // /dev/zero can be opened and read but never ends, so a loader that read to the end of the file
  // would not come back. The refusal has to come from the kind of file.
  EXPECT_EQ(LoadPatches("/dev/zero").error, "/dev/zero: not a regular file");
}

TEST_F(LoaderTest, BrokenPatchesAndVehiclesNameTheMember) {
  // The file name also chooses the loader below. The bad values sit close to sound ones: a hurdle
  // at offset 4 and 3 m wide reaches 5.5 m on a road whose edge is at 5, a wheelbase of 12 is set
  // against a length of 11, and a camera 7 m up looks at 7.5.
  const struct {
    const char* file;
    const char* text;
    const char* expected;
  } cases[] = {
      {"patches.json", R"({"pieces": [{"name": "A", "type": "Straight", "length": -1, "curve": 0, "width": 9}]})",
       "pieces[0].length: expected a positive number, got -1"},
      {"patches.json", R"({"pieces": [{"name": "A", "type": "LeftTurn", "length": 20, "curve": 45, "width": 9}]})",
       "pieces[0].curve: does not fit a LeftTurn piece"},
      {"patches.json", R"({"pieces": [{"name": "A", "type": "Ramp", "length": 20, "curve": 0, "width": 9}]})",
       "pieces[0].type: unknown piece type \"Ramp\""},
      {"patches.json", R"({"pieces": [{"name": "A", "type": "Straight", "length": 20, "curve": 0, "width": 9,
          "propType": "Balloons"}]})", "pieces[0].propType: unknown prop style \"Balloons\""},
      {"patches.json", R"({"pieces": [{"name": "A", "type": "Straight", "length": 20, "curve": 0, "width": 10,
          "hurdleOptions": [{"at": 25, "offset": 0, "width": 2}]}]})", "pieces[0].hurdleOptions[0].at: lies off the piece"},
      {"patches.json", R"({"pieces": [{"name": "A", "type": "Straight", "length": 20, "curve": 0, "width": 10,
          "hurdleOptions": [{"at": 5, "offset": 4, "width": 3}]}]})", "pieces[0].hurdleOptions[0]: reaches past the road's edge"},
      {"patches.json", R"({"pieces": [{"name": "A", "type": "StartingPoint", "length": 20, "curve": 0, "width": 10,
          "spawnAt": 8, "hurdleOptions": [{"at": 12, "offset": -3, "width": 3}]}]})",
       "pieces[0].hurdleOptions[0]: sits on the spawn point"},
      {"vehicles.json", R"({"vehicles": {}})", "vehicles: expected an array, got an object"},
      {"vehicles.json", R"({"vehicles": [{"name": "Bus", "color": [1, 1, 1], "size": [2.5, 3, 11], "wheelbase": 6,
          "mass": 11000, "engineTorque": 1100, "topSpeed": 90, "reverseTopSpeed": 20, "steerLock": 40}]})",
       "vehicles[0].grip: missing"},
      {"vehicles.json", R"({"vehicles": [{"name": "Bus", "color": [1, 1, 1], "size": [2.5, 3, 11], "wheelbase": 12,
          "mass": 11000, "engineTorque": 1100, "topSpeed": 90, "reverseTopSpeed": 20, "steerLock": 40, "grip": 1}]})",
       "vehicles[0].wheelbase: expected less than the length"},
      {"vehicles.json", R"({"vehicles": [{"name": "Bus", "color": [1, 1, 1], "size": [2.5, 3, 11], "wheelbase": 6,
          "mass": 11000, "engineTorque": 1100, "topSpeed": 90, "reverseTopSpeed": 20, "steerLock": 40, "grip": 1,
          "view": {"chase": {"distance": 14, "height": 7, "look": 7.5}, "cockpit": {"height": 2, "ahead": 0.5}}}]})",
       "vehicles[0].view.chase.look: expected below the camera's height"},
      {"vehicles.json", R"({"vehicles": [{"name": "Bus", "color": [1, 1, 1], "size": [2.5, 3, 11], "wheelbase": 6,
          "mass": 11000, "engineTorque": 1100, "topSpeed": 90, "reverseTopSpeed": 20, "steerLock": 40, "grip": 1,
          "view": {"chase": {"distance": 14, "height": 7, "look": 4}, "cockpit": {"height": 2, "ahead": 0.1}}}]})",
       "vehicles[0].view.cockpit.ahead: expected at least 0.35 m"},
      {"vehicles.json", R"({"vehicles": [{"name": "Bus", "color": [1, 1, 1], "size": [2.5, 3, 11], "wheelbase": 6,
          "mass": 11000, "engineTorque": 1100, "topSpeed": 90, "reverseTopSpeed": 20, "steerLock": 40, "grip": 1,
          "view": {"chase": {"distance": 14, "height": 7, "look": 4}}}]})",
       "vehicles[0].view.cockpit: missing"},
      {"vehicles.json", R"({"vehicles": [{"name": "Bus", "color": [1, 1, 1], "size": [2.5, 3, 11], "wheelbase": 6,
          "mass": 11000, "engineTorque": 1100, "topSpeed": 90, "reverseTopSpeed": 20, "steerLock": 40, "grip": 1,
          "view": {"chase": {"distance": 400, "height": 7, "look": 4}, "cockpit": {"height": 2, "ahead": 0.5}}}]})",
       "vehicles[0].view.chase.distance: expected at most 100 metres"},
      {"vehicles.json", R"({"vehicles": [{"name": "Bus", "color": [1, 1, 1], "size": [2.5, 3, 1e400]}]})",
       "not JSON: vehicles[0].size[2]: number overflow parsing '1e400'"},
      {"patches.json", R"({"pieces": [{"name": "A", "type": "Straight", "length": 1e5, "curve": 0, "width": 9}]})",
       "pieces[0].length: expected at most 1000 metres"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    std::string path = dir_.File(c.file);
    // The cases share two file names, so each write replaces the text of an earlier case.
    Write(path, c.text);
    std::string error = std::string(c.file) == "patches.json" ? LoadPatches(path).error : LoadVehicles(path).error;
    // The whole message is compared here, unlike in the level cases, so any change of wording in
    // the loaders shows up.
    EXPECT_EQ(error, path + ": " + c.expected);
  }
}

TEST_F(LoaderTest, TheGaragePricesNamedVehiclesAndPaintsInRange) {
  // Only the names are set, as prices are tied to vehicles by name. PriceOf takes the index in
  // this list: City Bus is 0 and Coach is 1.
  std::vector<VehicleData> vehicles(2);
  vehicles[0].name = "City Bus";
  vehicles[1].name = "Coach";
  auto good = ParseGarage(R"({"prices": [{"vehicle": "Coach", "price": 450}],
      "paints": [{"name": "Red", "color": [0.8, 0.1, 0.1], "price": 150}]})", "garage.json", vehicles);
  ASSERT_TRUE(good.ok()) << good.error;
  EXPECT_EQ(good.value.PriceOf(1), 450);
  EXPECT_EQ(good.value.PriceOf(0), 0) << "a vehicle without a price is not for sale";
  // An index past the two vehicles gives 0 as well, the same answer as for a vehicle without a
  // price.
  EXPECT_EQ(good.value.PriceOf(9), 0);
  // Asserted, since the next line reads the first paint and an empty list would have none.
  ASSERT_EQ(good.value.paints.size(), 1u);
  EXPECT_EQ(good.value.paints[0].price, 150);

  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {R"({"prices": [{"vehicle": "Tram", "price": 5}], "paints": []})", "prices[0].vehicle: no vehicle is called \"Tram\""},
      {R"({"prices": [{"vehicle": "Coach", "price": -5}], "paints": []})",
       "prices[0].price: expected a whole number from 0 to 1000000, got -5"},
      {R"({"prices": [], "paints": [{"name": "Glow", "color": [2, 0, 0], "price": 1}]})",
       "paints[0].color: expected parts from 0 to 1"},
      {R"({"prices": []})", "paints: missing"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseGarage(c.text, "garage.json", vehicles).error, std::string("garage.json: ") + c.expected);
  }
  // The garage names its vehicles, so the shipped one can only be checked against the shipped
  // vehicle list. Renaming a vehicle in one file and not in the other fails here.
  auto shipped = LoadVehicles(SourceData() + "/vehicles.json");
  ASSERT_TRUE(shipped.ok());
  EXPECT_TRUE(LoadGarage(SourceData() + "/garage.json", shipped.value).ok());
}

// LoadTrackPieces asks more than LoadPatches: the fixture's small library passes the plain load in
// other tests but is refused here.
TEST_F(LoaderTest, TrackPiecesNeedAStartAndAFinishInEveryStyle) {
  auto shipped = LoadTrackPieces(SourceData() + "/patches.json");
  ASSERT_TRUE(shipped.ok()) << shipped.error;
  // The shipped levels' small library has the Cones style only.
  Write(dir_.File("patches.json"), kPatches);
  EXPECT_EQ(LoadTrackPieces(dir_.File("patches.json")).error,
            dir_.File("patches.json") + ": pieces: style Barrels has no StartingPoint piece");

  PatchLibrary library = shipped.value;
  // Removes one finish piece by its exact name from a copy of the shipped library. If that piece
  // is renamed in the data, nothing is erased and the check below fails.
  std::erase_if(library.pieces, [](const PieceData& p) { return p.name == "Finish Rods"; });
  // Called directly on the pieces in memory, so the message lacks the path and the "pieces:" that
  // the loader puts in front.
  EXPECT_EQ(CheckTrackStyles(library), "style Rods has no FinishPoint piece");
}

TEST_F(LoaderTest, ShippedContentLoadsAndGetsHarderWithinEachMode) {
  auto content = LoadContent(SourceData());
  ASSERT_TRUE(content.ok()) << content.error;
  EXPECT_EQ(content.value.vehicles.size(), 8u);
  // Vehicles 0 and 5 must have different distances in the data. Were the member ignored, both
  // would hold the same default and this would fail.
  EXPECT_NE(content.value.vehicles[0].view.chaseDistance, content.value.vehicles[5].view.chaseDistance)
      << "each vehicle's own chase camera is read";
  auto routeLength = [](const LevelData& l) {
    float length = 0;
    for (const PieceData& p : l.route) length += p.length;
    return length;
  };
  for (int m = 0; m < kGameModeCount; ++m) {
    const auto& levels = content.value.levels[m];
    // Asserted because the loop below reads up to index 39; a shorter list would be read past its
    // end.
    ASSERT_EQ(levels.size(), 40u);
    // Compare the first and last quarter, so one short late level is no fault.
    float early = 0, late = 0;
    size_t earlyHurdles = 0, lateHurdles = 0;
    for (int i = 0; i < 10; ++i) {
      early += routeLength(levels[i]);
      late += routeLength(levels[30 + i]);
      // Hurdles and barriers are kept in separate lists, and both count as obstacles when the two
      // quarters are compared.
      earlyHurdles += levels[i].hurdles.size() + levels[i].barriers.size();
      lateHurdles += levels[30 + i].hurdles.size() + levels[30 + i].barriers.size();
    }
    // The last ten routes together must be over 30% longer than the first ten: 2000 m early calls
    // for more than 2600 m late. Hurdles need only be more in number.
    EXPECT_GT(late, early * 1.3f) << ModeFolder(static_cast<GameMode>(m));
    EXPECT_GT(lateHurdles, earlyHurdles) << ModeFolder(static_cast<GameMode>(m));
  }
  int intros = 0;
  for (const auto& levels : content.value.levels) {
    // The flag adds 1 for each level with an intro. The check below asks for at least one over all
    // modes together, not one in each.
    for (const LevelData& l : levels) intros += l.intro;
  }
  EXPECT_GT(intros, 0);
}

}  // namespace
}  // namespace busway
