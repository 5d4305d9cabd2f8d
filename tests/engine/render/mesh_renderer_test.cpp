/*
 * Checks what a mesh renderer reports and which material it draws with; each renderer test starts
 * from an empty scene. World bounds must follow the object's own transform and its parent's. A
 * renderer starts on a shared material and moves to a private copy once material() is called,
 * while sharedMaterial() shows whichever one it draws with now. The other tests cover the values
 * underneath: a material's named floats, a texture's pixel bytes, and textures whose paint
 * function waits until pixels are wanted.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/render.h"
#include "tests/support/fresh_process.h"

namespace busway {
namespace {
using testing::EngineTest;

class MeshRendererTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    EmptyScene();
  }
};

void ExpectNear(const Vector3& got, const Vector3& want, const char* what) {
  // The tolerance absorbs float error from the sines and cosines of a rotation; exact comparison
  // would fail on quarter turns.
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what << ".x";
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what << ".y";
  EXPECT_NEAR(got.z, want.z, 1e-4f) << what << ".z";
}

TEST_F(MeshRendererTest, WorldBoundsFollowPositionRotationAndScale) {
  // Extent of a 2-unit box turned 45 degrees: half sizes of 1 on both axes give cos 45 + sin 45 =
  // 1.414.
  const float d = std::sqrt(2.0f);
  struct Case {
    const char* name;
    PrimitiveType shape;
    Vector3 position, euler, scale;
    // Bounds stay aligned to the world axes, so a turn moves size between axes. Scale {2, 1, 4}
    // gives half sizes {1, 0.5, 2}, and a quarter turn about y swaps x and z to {2, 0.5, 1}.
    // Extents stay positive under a negative scale: -2 still gives 1.
    Vector3 center, extents;
  } cases[] = {
      {"unit box", PrimitiveType::Box, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0.5f, 0.5f, 0.5f}},
      {"scaled box turned a quarter", PrimitiveType::Box, {10, 0, 5}, {0, 90, 0}, {2, 1, 4}, {10, 0, 5}, {2, 0.5f, 1}},
      {"box turned 45 degrees", PrimitiveType::Box, {0, 1, 0}, {0, 45, 0}, {2, 2, 2}, {0, 1, 0}, {d, 1, d}},
      {"box rolled 90 degrees", PrimitiveType::Box, {0, 0, 0}, {0, 0, 90}, {4, 1, 1}, {0, 0, 0}, {0.5f, 2, 0.5f}},
      {"mirrored box", PrimitiveType::Box, {1, 2, 3}, {0, 0, 0}, {-2, 1, 1}, {1, 2, 3}, {1, 0.5f, 0.5f}},
      {"flat plane", PrimitiveType::Plane, {0, 0, 0}, {0, 0, 0}, {10, 10, 10}, {0, 0, 0}, {5, 0, 5}},
      {"plane stood up", PrimitiveType::Plane, {0, 0, 0}, {90, 0, 0}, {2, 1, 2}, {0, 0, 0}, {1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* o = GameObject::Create(c.name);
    o->transform()->set_position(c.position);
    o->transform()->set_eulerAngles(c.euler);
    o->transform()->set_localScale(c.scale);
    Bounds b = o->AddComponent<MeshRenderer>(c.shape)->bounds();
    ExpectNear(b.center, c.center, "center");
    ExpectNear(b.extents, c.extents, "extents");
  }
}

TEST_F(MeshRendererTest, BoundsUseTheParentsScale) {
  auto* parent = GameObject::Create("Parent");
  parent->transform()->set_localScale({2, 2, 2});
  parent->transform()->set_position({0, 10, 0});
  auto* child = GameObject::Create("Child");
  // With false the child keeps its local values instead of its world place, so the parent's scale
  // and position apply to it in full.
  child->transform()->SetParent(parent->transform(), false);
  child->transform()->set_localPosition({1, 0, 0});
  child->transform()->set_localScale({1, 3, 1});
  Bounds b = child->AddComponent<MeshRenderer>(PrimitiveType::Cylinder)->bounds();
  // The parent doubles the child's offset of 1 to 2 and lifts it by 10. The scales multiply to {2,
  // 6, 2}, and half of that is the extents.
  ExpectNear(b.center, {2, 10, 0}, "center");
  ExpectNear(b.extents, {1, 3, 1}, "extents");
}

TEST_F(MeshRendererTest, OwnMaterialLeavesSharedOneAndOtherRenderersAlone) {
  auto shared = std::make_shared<Material>("Floor", Color::white());
  // One given its shared material as it is made, one after.
  auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>(PrimitiveType::Box, shared);
  auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
  b->set_sharedMaterial(shared);
  EXPECT_FALSE(a->hasOwnMaterial());

  b->sharedMaterial()->set_color(Color::grey());
  EXPECT_EQ(a->sharedMaterial()->color(), Color::grey()) << "a shared material is one material";

  // The first material() call makes the copy, so the new alpha lands on a's copy and neither the
  // shared material nor b sees it.
  a->material().set_color(Color{1, 1, 1, 0.35f});
  EXPECT_TRUE(a->hasOwnMaterial());
  EXPECT_NE(a->sharedMaterial(), shared) << "after material() the renderer draws with its own copy";
  EXPECT_EQ(a->sharedMaterial()->color().a, 0.35f);
  EXPECT_EQ(shared->color(), Color::grey());
  EXPECT_EQ(b->sharedMaterial()->color(), Color::grey());
  EXPECT_EQ(a->material().name(), "Floor");

  Material* own = &a->material();
  EXPECT_EQ(&a->material(), own) << "the own copy is made once";

  // Assigning a shared material drops the private copy, and with it the 0.35 alpha.
  a->set_sharedMaterial(shared);
  EXPECT_FALSE(a->hasOwnMaterial());
  EXPECT_EQ(a->sharedMaterial()->color(), Color::grey());

  // A null is refused with a log line and the current material stays, so the renderer still has
  // something to draw with.
  a->set_sharedMaterial(nullptr);
  EXPECT_EQ(a->sharedMaterial(), shared);
  EXPECT_TRUE(Logged("was given no material"));

  // Here there is no earlier material to fall back on, so a null gives the default one.
  auto* none = GameObject::Create("C")->AddComponent<MeshRenderer>(PrimitiveType::Box, nullptr);
  ASSERT_NE(none->sharedMaterial(), nullptr);
  EXPECT_EQ(none->sharedMaterial()->name(), "Default-Material");
  EXPECT_TRUE(Logged("made with no material"));
}

TEST_F(MeshRendererTest, InstantiatedRenderersShareUntilTheyAskForTheirOwn) {
  auto* original = GameObject::Create("Hurdle");
  auto* r = original->AddComponent<MeshRenderer>(PrimitiveType::Cone);
  r->material().set_color(Color::red());
  auto* copy = GameObject::Instantiate(original)->GetComponent<MeshRenderer>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->shape(), PrimitiveType::Cone);
  // Even a material that was r's own is shared with the instantiated copy. The copy's first
  // material() call below splits them, leaving r red.
  EXPECT_EQ(copy->sharedMaterial(), r->sharedMaterial());
  copy->material().set_color(Color::white());
  EXPECT_EQ(r->sharedMaterial()->color(), Color::red());
  EXPECT_EQ(copy->sharedMaterial()->color(), Color::white());
}

TEST(MaterialTest, NamedFloatsAreKeptPerName) {
  Material m;
  EXPECT_EQ(m.GetFloat("_Rotation"), 0.0f);
  // An unset name reads as 0, so only HasProperty tells it apart from a stored 0.
  EXPECT_FALSE(m.HasProperty("_Rotation"));
  m.SetFloat("_Rotation", 12.5f);
  m.SetFloat("_Exposure", 1.2f);
  m.SetFloat("_Rotation", 40.0f);
  EXPECT_EQ(m.GetFloat("_Rotation"), 40.0f);
  EXPECT_EQ(m.GetFloat("_Exposure"), 1.2f);
  // Three sets but two names: setting a name again replaces its value.
  EXPECT_EQ(m.floats().size(), 2u);
  Material copy = m;
  copy.SetFloat("_Rotation", 0.0f);
  EXPECT_EQ(m.GetFloat("_Rotation"), 40.0f) << "a material is a value";
}

TEST_F(MeshRendererTest, TexturesRefuseBadSizesAndStorePixels) {
  Texture bad(0, 10, "Banner");
  EXPECT_TRUE(bad.empty());
  EXPECT_TRUE(Logged("Texture \"Banner\": size 0x10"));
  // A 2x2 texture needs 2 * 2 * 4 = 16 bytes; one byte short leaves it empty.
  Texture shortBuffer(2, 2, std::vector<uint8_t>(15), "Icon");
  EXPECT_TRUE(shortBuffer.empty());
  EXPECT_TRUE(Logged("15 bytes of pixels"));

  Texture t(3, 2, "Icon");
  t.Fill(Color::blue());
  t.SetPixel(2, 1, Color{1, 0, 0, 0.5f});
  t.SetPixel(3, 0, Color::red());  // outside: ignored
  EXPECT_EQ(t.GetPixel(0, 0), Color::blue());
  Color c = t.GetPixel(2, 1);
  EXPECT_EQ(c.r, 1.0f);
  EXPECT_NEAR(c.a, 0.5f, 1.0f / 255);
  EXPECT_EQ(t.GetPixel(-1, 0), Color::clear());
  // Pixels are row by row, four bytes each with alpha last: (2, 1) in a width of 3 is pixel 5, and
  // its alpha is byte 23. An alpha of 0.5 is 127.5 of 255, stored as 128.
  EXPECT_EQ(t.pixels()[(1 * 3 + 2) * 4 + 3], 128);
}

TEST_F(MeshRendererTest, APaintedTextureIsPaintedOnceWhenItsPixelsAreFirstWanted) {
  int painted = 0;
  auto paint = [&painted](Texture& t) {
    ++painted;
    t.Fill(Color::green());
  };
  struct Case {
    const char* what;
    std::function<void(Texture&)> first;
  } cases[] = {
      {"drawn (its pixels read)", [](Texture& t) { (void)t.pixels(); }},
      {"looked at", [](Texture& t) { (void)t.GetPixel(0, 0); }},
      {"drawn on", [](Texture& t) { t.SetPixel(1, 1, Color::red()); }},
  };
  for (const Case& c : cases) {
    // The counter is shared by all cases through the lambda's reference, so each case has to start
    // it at zero again.
    painted = 0;
    auto t = Texture::Painted(2, 2, "Badge", paint);
    EXPECT_EQ(t->width(), 2) << c.what;
    EXPECT_EQ(painted, 0) << c.what << ": its size alone paints nothing";
    c.first(*t);
    EXPECT_EQ(painted, 1) << c.what;
    // In the "drawn on" case this shows that the painting came before the SetPixel: the untouched
    // corner is green too.
    EXPECT_EQ(t->GetPixel(0, 0), Color::green()) << c.what;
    (void)t->pixels();
    EXPECT_EQ(painted, 1) << c.what << ": painted once";
  }
  auto drawnOn = Texture::Painted(2, 2, "Badge", paint);
  drawnOn->SetPixel(1, 1, Color::red());
  EXPECT_EQ(drawnOn->GetPixel(1, 1), Color::red()) << "a change after the painting stays";
}

}  // namespace
}  // namespace busway
