// The track generator: the level roots it leaves, the pieces it chains and
// the hurdles it stands up, the runs it refuses, a road that never runs into
// itself, and the level file a generated track becomes.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "game/content/content.h"
#include "game/gameplay/level_controller.h"
#include "game/gameplay/level_model.h"
#include "game/presentation/patch_builder.h"
#include "game/presentation/track_export.h"
#include "game/presentation/track_generator.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {

// Both gates stand halfway along a 30 long straight, at equal offsets to either side of its
// middle.
constexpr HurdleOption kLeftGate{15, -2.75f, 4.5f}, kRightGate{15, 2.75f, 4.5f};

// Makes one library piece. The sign of the curve gives the direction, -90 for left and 90 for
// right, and other types keep the default curve. Lengths are unscaled; the generator enlarges
// placed pieces by 1.5.
PieceData Piece(const std::string& name, PatchType type, PropType style, std::vector<HurdleOption> options = {}) {
  PieceData p;
  p.name = name;
  p.type = type;
  p.propType = style;
  p.length = type == PatchType::StartingPoint ? 20.0f : 30.0f;
  if (type == PatchType::LeftTurn || type == PatchType::RightTurn) {
    p.length = 37.7f;
    p.curve = type == PatchType::LeftTurn ? -90.0f : 90.0f;
  }
  p.hurdleOptions = std::move(options);
  return p;
}

// Start and finish pieces of every style; `more` adds the pieces between, per style.
PatchLibrary Library(const std::function<void(PropType, std::vector<PieceData>&)>& more) {
  // A style with no start or no finish makes the generator refuse the run, so both are added here
  // for every style and `more` supplies only the middle. It may add nothing for a type, which is
  // how tests leave gaps.
  PatchLibrary library;
  for (int s = 0; s < kPropTypeCount; ++s) {
    auto style = static_cast<PropType>(s);
    std::string suffix(PropTypeName(style));
    library.pieces.push_back(Piece("Start " + suffix, PatchType::StartingPoint, style, {{17, -3.75f, 2.5f}}));
    more(style, library.pieces);
    library.pieces.push_back(Piece("Finish " + suffix, PatchType::FinishPoint, style, {{8, 2.75f, 4.5f}}));
  }
  return library;
}

// The usual library. Turns carry no hurdle options, so a track with turns stands up fewer hurdles
// than it has pieces, and only the Boxes style has a container.
PatchLibrary FullLibrary() {
  return Library([](PropType style, std::vector<PieceData>& out) {
    std::string suffix(PropTypeName(style));
    out.push_back(Piece("Straight " + suffix, PatchType::Straight, style, {kLeftGate, kRightGate}));
    out.push_back(Piece("LeftTurn " + suffix, PatchType::LeftTurn, style));
    out.push_back(Piece("RightTurn " + suffix, PatchType::RightTurn, style));
    if (style == PropType::Boxes) out.push_back(Piece("Container", PatchType::Container, style, {kLeftGate}));
  });
}

class TrackGeneratorTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    EmptyScene();
  }
  TrackGenerator& Generator(const PatchLibrary& library) {
    // Copied into the fixture because callers pass temporaries, and the level file test needs the
    // same library again after the run to describe and load the track.
    library_ = library;
    generator_ = GameObject::Create("TrackGenerator")->AddComponent<TrackGenerator>();
    generator_->patches = BuildPatchTemplates(library_);
    return *generator_;
  }
  // The placed pieces of a level root, in order.
  static std::vector<Patch*> Pieces(const GameObject* level) {
    std::vector<Patch*> out;
    for (const auto& child : level->children()) {
      // Children that are switched off or carry no Patch do not count as placed. Child order is
      // taken as road order, which the joint checks rely on.
      if (auto* p = child->GetComponent<Patch>(); p && child->activeSelf()) out.push_back(p);
    }
    return out;
  }
  // Whether a wall of one piece touches a wall of the other.
  static bool WallsMeet(const Patch& a, const Patch& b) {
    // Collects the bounds of the colliders tagged Barrier, so road surface and hurdles cannot
    // cause a hit.
    auto walls = [](const Patch& p) {
      std::vector<Bounds> out;
      for (Collider* c : p.gameObject()->GetComponentsInChildren<Collider>()) {
        if (c->gameObject()->CompareTag("Barrier")) out.push_back(c->bounds());
      }
      return out;
    };
    for (const Bounds& x : walls(a)) {
      for (const Bounds& y : walls(b)) {
        if (x.Intersects(y)) return true;
      }
    }
    return false;
  }
  static int ActiveOptions(const Patch& piece) {
    int n = 0;
    // An empty option slot counts as zero; the null check has to come before activeSelf.
    for (const auto& o : piece.hurdleOptions) n += o && o->activeSelf();
    return n;
  }
  PatchLibrary library_;
  TrackGenerator* generator_ = nullptr;
};

TEST_F(TrackGeneratorTest, ARunChainsStartMiddleAndFinishOfOneStyleUnderItsLevelRoot) {
  TrackGenerator& g = Generator(FullLibrary());
  // The length includes start and finish, so 6 leaves four places for middle pieces.
  g.trackLength = 6;
  g.GenerateTrack();

  GameObject* levels = GameObject::Find("Levels");
  ASSERT_TRUE(levels);
  GameObject* level = GameObject::Find("Level 1");
  ASSERT_TRUE(level);
  EXPECT_EQ(level->transform()->parent(), levels->transform());
  // The index holds the number of the next level, so it reads 2 once "Level 1" has been made.
  EXPECT_EQ(g.levelIndex, 2);
  // Each library piece's type is logged once a run.
  EXPECT_EQ(LogCount("StartingPoint"), 6u);

  std::vector<Patch*> pieces = Pieces(level);
  ASSERT_EQ(pieces.size(), 6u);
  EXPECT_EQ(pieces.front()->patchType, PatchType::StartingPoint);
  EXPECT_EQ(pieces.back()->patchType, PatchType::FinishPoint);
  for (size_t i = 0; i < pieces.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pieces[i]->propType, g.propType);
    EXPECT_NE(pieces[i]->patchType, PatchType::Container);  // not asked for
    EXPECT_EQ(pieces[i]->transform()->localScale(), Vector3(1.5f, 1.5f, 1.5f));
    if (i == 0) continue;
    // Each piece stands where the one before it ends, facing on.
    Transform* end = pieces[i - 1]->endPoint.get();
    EXPECT_LT(Vector3::Distance(pieces[i]->transform()->position(), end->position()), 1e-3f);
    EXPECT_LT(Quaternion::Angle(pieces[i]->transform()->rotation(), end->rotation()), 0.1f);
  }
  auto* model = level->GetComponent<LevelModel>();
  ASSERT_TRUE(model);
  // The level spawns its vehicle at the start piece's own spawn point, by reference and not as a
  // copied position.
  EXPECT_EQ(model->spawnTransform.get(), pieces.front()->spawnTransform.get());
  ASSERT_TRUE(level->GetComponent<LevelController>());
  EXPECT_EQ(level->GetComponent<LevelController>()->_levelModel.get(), model);
}

TEST_F(TrackGeneratorTest, EachRunLeavesOnlyTheNewestLevelActive) {
  TrackGenerator& g = Generator(FullLibrary());
  g.GenerateTrack();
  g.GenerateTrack();
  g.GenerateTrack();
  GameObject* levels = GameObject::Find("Levels");
  ASSERT_TRUE(levels);
  // Older levels stay under the root, switched off and in order of creation, so a run does not
  // destroy earlier tracks.
  ASSERT_EQ(levels->children().size(), 3u);
  EXPECT_EQ(levels->children()[0]->name(), "Level 1");
  EXPECT_FALSE(levels->children()[0]->activeSelf());
  EXPECT_FALSE(levels->children()[1]->activeSelf());
  EXPECT_EQ(levels->children()[2]->name(), "Level 3");
  EXPECT_TRUE(levels->children()[2]->activeSelf());
  EXPECT_EQ(g.levelIndex, 4);
}

TEST_F(TrackGeneratorTest, ALengthBelowTwoIsRefusedBeforeAnyRootIsMade) {
  TrackGenerator& g = Generator(FullLibrary());
  for (int length : {1, 0, -4}) {
    g.trackLength = length;
    g.GenerateTrack();
  }
  EXPECT_EQ(LogCount("error: Track Length should be greater than 1"), 3u);
  // The length check comes before the root is created, so three refused runs leave the scene as it
  // was.
  EXPECT_FALSE(GameObject::Find("Levels"));

  g.trackLength = 2;  // start and finish only
  g.GenerateTrack();
  g.trackLength = 1;
  g.GenerateTrack();
  GameObject* first = GameObject::Find("Level 1");
  ASSERT_TRUE(first);  // still the active one: the refused run took nothing down
  ASSERT_EQ(Pieces(first).size(), 2u);
  EXPECT_EQ(g.levelIndex, 2);
  g.trackLength = 3;
  g.GenerateTrack();
  EXPECT_TRUE(GameObject::Find("Level 2"));  // the number was not used up
}

TEST_F(TrackGeneratorTest, HurdlesGoToTheFirstPiecesWithOptionsUpToTheCount) {
  TrackGenerator& g = Generator(FullLibrary());
  g.trackLength = 5;
  g.hurdleCounts = 10;
  g.GenerateTrack();
  EXPECT_EQ(g.hurdleCounts, 5);  // lowered to the length, and stays lowered
  int stood = 0;
  for (Patch* p : Pieces(GameObject::Find("Level 1"))) {
    EXPECT_LE(ActiveOptions(*p), 1);
    stood += ActiveOptions(*p);
    // With the count equal to the length there are enough hurdles for every piece, so each piece
    // with options gets exactly one. A track of start, left turn, straight, right turn and finish
    // would stand up three of the five.
    EXPECT_EQ(ActiveOptions(*p), p->hurdleOptions.empty() ? 0 : 1);
  }
  EXPECT_EQ(stood, g.hurdleSpawnCount);

  g.hurdleCounts = 1;
  g.GenerateTrack();
  std::vector<Patch*> pieces = Pieces(GameObject::Find("Level 2"));
  // Hurdles are handed out from the start of the road, so a single one is used up by the start
  // piece.
  EXPECT_EQ(ActiveOptions(*pieces.front()), 1);  // the start piece comes first
  for (size_t i = 1; i < pieces.size(); ++i) EXPECT_EQ(ActiveOptions(*pieces[i]), 0);
  EXPECT_EQ(g.hurdleSpawnCount, 1);
}

TEST_F(TrackGeneratorTest, AStyleWithoutAPieceOfADrawnTypeLeavesThatPlaceEmpty) {
  // No left turns in any style: a drawn left turn places nothing, and the
  // next piece attaches where the last one placed ends.
  TrackGenerator& g = Generator(Library([](PropType style, std::vector<PieceData>& out) {
    out.push_back(Piece("Straight " + std::string(PropTypeName(style)), PatchType::Straight, style));
    out.push_back(Piece("RightTurn " + std::string(PropTypeName(style)), PatchType::RightTurn, style));
  }));
  g.trackLength = 10;
  bool sawGap = false;
  for (int run = 0; run < 4; ++run) {
    g.GenerateTrack();
    std::vector<Patch*> pieces = Pieces(g.levelParent.get());
    // Start and finish are always there, so fewer than 10 pieces means that a middle place stayed
    // empty. One run need not draw a left turn, so a gap is asked for over the four runs together.
    sawGap = sawGap || pieces.size() < 10;
    for (size_t i = 1; i < pieces.size(); ++i) {
      EXPECT_NE(pieces[i]->patchType, PatchType::LeftTurn);
      EXPECT_LT(Vector3::Distance(pieces[i]->transform()->position(), pieces[i - 1]->endPoint->position()), 1e-3f);
    }
    EXPECT_EQ(pieces.back()->patchType, PatchType::FinishPoint);
  }
  EXPECT_TRUE(sawGap);
}

TEST_F(TrackGeneratorTest, AStyleWithoutAStartOrAFinishIsRefusedNamingIt) {
  PatchLibrary library = FullLibrary();
  // The name has to match what Library builds, "Finish " plus the style name; otherwise nothing is
  // erased and the run succeeds.
  std::erase_if(library.pieces, [](const PieceData& p) { return p.name == "Finish Rods"; });
  TrackGenerator& g = Generator(library);
  g.GenerateTrack();
  EXPECT_TRUE(Logged("error: Track pieces: style Rods has no FinishPoint piece"));
  EXPECT_FALSE(GameObject::Find("Levels"));
  // Still the starting value: a refused run uses up no level number.
  EXPECT_EQ(g.levelIndex, 0);
}

TEST_F(TrackGeneratorTest, TheRoadNeverTurnsBackNorRunsIntoItself) {
  // Right turns and nothing else between start and finish: unchecked, four in
  // a row would close the road on its own start.
  TrackGenerator& g = Generator(Library([](PropType style, std::vector<PieceData>& out) {
    out.push_back(Piece("RightTurn " + std::string(PropTypeName(style)), PatchType::RightTurn, style));
    out.push_back(Piece("LeftTurn " + std::string(PropTypeName(style)), PatchType::LeftTurn, style));
  }));
  g.trackLength = 14;
  for (int run = 0; run < 6; ++run) {
    g.GenerateTrack();
    std::vector<Patch*> pieces = Pieces(g.levelParent.get());
    Vector3 out = pieces.front()->transform()->forward();
    for (size_t i = 0; i < pieces.size(); ++i) {
      // The dot product compares each piece's exit heading with that of the start. One right turn
      // gives 0 and is allowed, a left turn after it gives 1 again, but two right turns in a row
      // give -1 and fail.
      EXPECT_GE(Vector3::Dot(pieces[i]->endPoint->forward(), out), -1e-3f) << "run " << run << ": piece " << i << " heads back";
      // Neighbours share a joint and may touch, so piece i is compared only up to i - 2. Writing
      // it as j + 1 < i also avoids an unsigned wrap at i = 0.
      for (size_t j = 0; j + 1 < i; ++j) {
        EXPECT_FALSE(WallsMeet(*pieces[i], *pieces[j])) << "run " << run << ": piece " << i << " meets piece " << j;
      }
    }
    EXPECT_EQ(pieces.back()->patchType, PatchType::FinishPoint);
  }
}

TEST_F(TrackGeneratorTest, AMiddlePieceThatWouldMeetSomethingStandingIsDrawnAgain) {
  // A shed beside the road, inside where a right turn after the start would
  // lie and clear of a straight or a left turn.
  GameObject* shed = GameObject::Create("Shed");
  // The start piece is 20 long, 30 once scaled, so the middle piece begins at z = 30. The shed
  // covers x 12 to 16 and z 40 to 50, on the side a right turn bends towards.
  shed->transform()->set_position({14, 0.5f, 45});
  shed->transform()->set_localScale({4, 1, 10});
  shed->AddComponent<MeshRenderer>(PrimitiveType::Box);
  shed->AddComponent<BoxCollider>();
  TrackGenerator& g = Generator(FullLibrary());
  g.trackLength = 3;
  std::set<PatchType> middles;
  for (int run = 0; run < 12; ++run) {
    g.GenerateTrack();
    std::vector<Patch*> pieces = Pieces(g.levelParent.get());
    // A piece that would hit something is replaced by another draw. This differs from a type
    // missing in the library, which leaves its place empty and the track shorter.
    ASSERT_EQ(pieces.size(), 3u);
    middles.insert(pieces[1]->patchType);
  }
  EXPECT_EQ(middles.count(PatchType::RightTurn), 0u);
  // The draw is random, so twelve runs are made to see both remaining types; a generator that
  // settled on one of them would fail here.
  EXPECT_EQ(middles.size(), 2u);  // straights and left turns still come
}

TEST_F(TrackGeneratorTest, IsOverLappingFindsOtherPiecesButNotTheOneItJoins) {
  TrackGenerator& g = Generator(FullLibrary());
  auto place = [&](const char* name, const Vector3& at, float yaw) {
    GameObject* o = GameObject::Instantiate(Templates::Find(PatchTemplateKey(name)));
    // Templates are looked up by key and were registered when Generator built them, so that call
    // has to come first.
    o->transform()->SetPositionAndRotation(at, Quaternion::Euler({0, yaw, 0}));
    // No frame runs between placing a piece and testing it, so the colliders are brought to the
    // new pose by hand.
    for (Collider* c : o->GetComponentsInChildren<Collider>()) c->Refresh();
    return o->GetComponent<Patch>();
  };
  Patch* start = place("Start Cones", {0, 0, 0}, 0);
  Patch* second = place("Straight Cones", start->endPoint->position(), 0);
  // Names the joint that the next piece attaches to. The piece owning this end point is exempt
  // from the overlap check, as the two are bound to touch there.
  g.platformTransform = second->endPoint;
  Patch* third = place("RightTurn Cones", second->endPoint->position(), 0);
  EXPECT_FALSE(g.IsOverLapping(third->patchBoundRenderer.get()));  // touching the piece it joins only

  // Turned by 90 degrees, it runs along +x from x = -15 and crosses the middle of the road at z =
  // 8, well inside the 20 long start piece.
  Patch* across = place("Straight Cones", {-15, 0, 8}, 90);  // lies across the start piece
  EXPECT_TRUE(g.IsOverLapping(across->patchBoundRenderer.get()));
  Patch* far = place("Straight Cones", {200, 0, 0}, 0);
  EXPECT_FALSE(g.IsOverLapping(far->patchBoundRenderer.get()));
  // Without a renderer there is nothing to compare, and the answer is no overlap.
  EXPECT_FALSE(g.IsOverLapping(nullptr));
}

TEST_F(TrackGeneratorTest, AHurdleOptionOnTheSpawnPointIsNeverStoodUp) {
  PieceData start = Piece("Start Cones", PatchType::StartingPoint, PropType::Cones);
  start.spawnAt = 8;
  // The first option stands 9 along in the middle of the road, just 1 past the spawn point at 8.
  // The second is 9 past it and off to the side.
  start.hurdleOptions = {{9, 0, 3}, {17, -3.75f, 2.5f}};  // the first covers the spawn point
  Patch* patch = GameObject::Instantiate(BuildPatchTemplate(start))->GetComponent<Patch>();
  EXPECT_TRUE(patch->OnSpawnPoint(*patch->hurdleOptions[0]));
  EXPECT_FALSE(patch->OnSpawnPoint(*patch->hurdleOptions[1]));
  // SpawnHurdle picks at random, so one good result proves little: an even pick between both
  // options would pass 20 rounds about once in a million. The options are switched off each round,
  // as the last round left one standing.
  for (int i = 0; i < 20; ++i) {
    for (auto& o : patch->hurdleOptions) o->SetActive(false);
    EXPECT_TRUE(patch->SpawnHurdle());
    EXPECT_FALSE(patch->hurdleOptions[0]->activeSelf());
    EXPECT_TRUE(patch->hurdleOptions[1]->activeSelf());
  }
  // Takes the allowed option out of the list, leaving just the one on the spawn point. SpawnHurdle
  // must then report failure and not fall back to it.
  patch->hurdleOptions.erase(patch->hurdleOptions.begin() + 1);
  EXPECT_FALSE(patch->SpawnHurdle());  // nothing allowed is left
  EXPECT_FALSE(patch->hurdleOptions[0]->activeSelf());
}

TEST_F(TrackGeneratorTest, AGeneratedLevelFileRebuildsTheSameRoadAndHurdles) {
  TrackGenerator& g = Generator(FullLibrary());
  g.trackLength = 7;
  g.hurdleCounts = 7;
  // Lets container pieces be drawn too, which the other runs leave out, so they can be part of the
  // round trip.
  g.isContainer = true;
  g.GenerateTrack();
  GameObject* level = g.levelParent.get();

  auto described = DescribeTrack(*level, library_);
  ASSERT_TRUE(described.ok()) << described.error;
  testing::TempDir dir;
  // An empty string means that the file was written; anything else is the error text.
  ASSERT_EQ(WriteLevelFile(dir.File("track.json"), described.value), "");
  auto loaded = LoadLevel(dir.File("track.json"), library_, GameMode::Classic, 1);
  ASSERT_TRUE(loaded.ok()) << loaded.error;

  std::vector<Patch*> pieces = Pieces(level);
  ASSERT_EQ(loaded.value.route.size(), pieces.size());
  for (size_t i = 0; i < pieces.size(); ++i) EXPECT_EQ(loaded.value.route[i].name, PieceNameOf(*pieces[i]->gameObject()));
  // The file keeps unscaled distances, so the spawn point reads 8 here, although it lies 12 along
  // the enlarged road.
  EXPECT_EQ(loaded.value.spawnAt, 8.0f);

  // Every prop the run stood up is a hurdle of the file, at the same place
  // once the generator's scale is taken out.
  std::vector<Vector3> stood;
  std::vector<HurdleKind> kinds;
  for (Patch* p : pieces) {
    for (auto& o : p->hurdleOptions) {
      if (!o->activeSelf()) continue;
      // One option can hold several colliders and each becomes a hurdle of its own in the file, so
      // colliders are counted here and not options.
      for (Collider* c : o->GetComponentsInChildren<Collider>()) {
        // Dividing the whole position works because the road starts at the origin: a prop 17 along
        // the start piece stands at z = 25.5 and comes back to 17.
        stood.push_back(c->transform()->position() / 1.5f);
        kinds.push_back(HurdleKindOf(p->propType));
      }
    }
  }
  ASSERT_EQ(loaded.value.hurdles.size(), stood.size());
  // Keeps the loop below from passing without comparing anything.
  ASSERT_GT(stood.size(), 0u);
  Route route(loaded.value.route);
  for (size_t i = 0; i < stood.size(); ++i) {
    const HurdleData& h = loaded.value.hurdles[i];
    // The file stores a hurdle as a distance along the road and an offset to the side, so the
    // loaded route turns it back into a point. Hurdles have to come in the order of the pieces and
    // their options, as they are compared by index.
    Vector3 p = route.ToWorld(h.at, h.offset);
    // Height is set to zero on both sides, since the collider centres stand above the road while
    // the route only gives a place on it.
    EXPECT_LT(Vector3::Distance({p.x, 0, p.z}, {stood[i].x, 0, stood[i].z}), 0.02f) << "hurdle " << i;
    EXPECT_EQ(h.kind, kinds[i]);
  }
}

}  // namespace
}  // namespace busway
