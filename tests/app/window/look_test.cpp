// The gameplay scene drawn in a real window at the common screen sizes, and
// looked at as a player would: the road ahead below the horizon, the vehicle,
// the figures on screen, the panels, and captions that fit their buttons.
// Every picture is also kept in looks/ beside the test program.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/window/gl.h"
#include "app/window/gl_scene_renderer.h"
#include "app/window/gl_ui_renderer.h"
#include "app/window/screenshot.h"
#include "app/window/sdl_window.h"
#include "engine/render/render.h"
#include "sdk/ads/ad_network.h"
#include "game/content/level_route.h"
#include "game/content/vehicle_looks.h"
#include "game/gameplay/vehicle_views.h"
#include "tests/game/gameplay/gameplay_fixture.h"

namespace busway {
namespace {

struct Rgb {
  float r = 0, g = 0, b = 0;
  float brightness() const { return (r + g + b) / 3.0f; }
  float spread() const { return std::max({r, g, b}) - std::min({r, g, b}); }
};

// Shares of red, green and blue: the same for a colour in light and in shade.
bool SameHue(Rgb a, Color b, float tolerance = 0.07f) {
  float sa = a.r + a.g + a.b, sb = b.r + b.g + b.b;
  if (sa <= 0.05f || sb <= 0.0f) return false;
  return std::fabs(a.r / sa - b.r / sb) < tolerance && std::fabs(a.g / sa - b.g / sb) < tolerance &&
         std::fabs(a.b / sa - b.b / sb) < tolerance;
}

class WindowLookTest : public testing::GameplayTest, public ::testing::WithParamInterface<WindowSize> {
 protected:
  void SetUp() override {
    GameplayTest::SetUp();
    std::string error;
    window_ = SdlWindow::Open("Busway looks", GetParam(), error);
    ASSERT_TRUE(window_) << error;
    size_ = window_->drawableSize();
    ASSERT_EQ(size_.width, GetParam().width) << "the virtual screen is too small for the window";
    Screen::SetSize(size_.width, size_.height);
    scene_ = std::make_unique<GlSceneRenderer>();
    ui_ = std::make_unique<GlUiRenderer>();
    std::filesystem::create_directories("looks");
  }
  void TearDown() override {
    ui_.reset();
    scene_.reset();
    window_.reset();
    GameplayTest::TearDown();
  }

  void Start() {
    Play();
    RunFor(2.1);  // past the loading cover
  }
  void Key(KeyCode key, double seconds) {
    Input::state().FeedKey(key, true);
    RunFor(seconds);
    Input::state().FeedKey(key, false);
    Frames(1);
  }
  void WaitForPanel(const char* panel) {
    for (int i = 0; i < 600 && !Active(panel); ++i) Frames(1);
    ASSERT_TRUE(Active(panel));
    RunFor(1.1);  // the panel slides in over a second
  }

  // Draws the frame as the window does, keeps it as looks/NAME_WxH.png and reads it back.
  void Shot(const std::string& name) {
    scene_->Draw(GlSceneRenderer::ViewCamera(), size_.width, size_.height);
    ui_->Draw({static_cast<float>(size_.width), static_cast<float>(size_.height)}, nullptr);
    std::string file = "looks/" + name + "_" + std::to_string(size_.width) + "x" + std::to_string(size_.height) + ".png";
    ASSERT_TRUE(SaveScreenshot(file, size_.width, size_.height));
    pixels_.resize(static_cast<size_t>(size_.width) * size_.height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size_.width, size_.height, GL_RGB, GL_UNSIGNED_BYTE, pixels_.data());
    ui_->EndFrame();
    window_->Swap();
  }
  Rgb Pixel(int x, int y) const {
    x = std::clamp(x, 0, size_.width - 1), y = std::clamp(y, 0, size_.height - 1);
    const unsigned char* p = pixels_.data() + (static_cast<size_t>(y) * size_.width + x) * 3;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
  }
  // At a viewport point (0..1 from the bottom left).
  Rgb At(float vx, float vy) const {
    return Pixel(static_cast<int>(vx * size_.width), static_cast<int>(vy * size_.height));
  }
  Rgb AtWorld(const Vector3& world) const {
    Vector3 v = GlSceneRenderer::ViewCamera()->WorldToViewportPoint(world);
    EXPECT_GT(v.z, 0.0f) << "in front of the camera";
    return At(v.x, v.y);
  }
  float MeanBrightness() const {
    double sum = 0;
    for (unsigned char c : pixels_) sum += c;
    return static_cast<float>(sum / pixels_.size() / 255.0);
  }

  // The text on the active object NAME was drawn: enough of its rectangle is
  // in its colour.
  void ExpectTextDrawn(const std::string& name) {
    GameObject* o = Named(name);
    ASSERT_TRUE(o && o->activeInHierarchy()) << name;
    Text* text = o->GetComponent<Text>();
    ASSERT_TRUE(text && !text->text().empty()) << name << " shows nothing";
    Rect r = text->rectTransform()->screenRect();
    // Wholly on screen: a panel still sliding in, or laid out for a taller
    // screen, cuts its lowest line off at the edge.
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= size_.width && r.y + r.height <= size_.height)
        << "\"" << text->text() << "\" on " << name << " runs off the screen";
    int inColour = 0, all = 0;
    Color c = text->drawColor();
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x, ++all) {
        Rgb p = Pixel(x, y);
        if (std::fabs(p.r - c.r) + std::fabs(p.g - c.g) + std::fabs(p.b - c.b) < 0.3f) ++inColour;
      }
    }
    EXPECT_GT(inColour, all / 50) << "\"" << text->text() << "\" on " << name << " is not to be seen";
  }

  // Every caption of every button and driving control on screen fits inside it.
  void ExpectCaptionsFit() {
    int buttons = 0;
    auto check = [&](GameObject* control) {
      if (!control->activeInHierarchy()) return;
      Rect box = control->GetComponent<RectTransform>()->screenRect();
      for (Text* caption : control->GetComponentsInChildren<Text>()) {
        Vector2 drawn = ui_->DrawnTextSize(*caption);
        EXPECT_LE(drawn.x, box.width + 1) << "\"" << caption->text() << "\" runs past the sides of " << control->name();
        EXPECT_LE(drawn.y, box.height + 1) << "\"" << caption->text() << "\" runs past the top and bottom of "
                                           << control->name();
      }
      ++buttons;
    };
    World::Get().ForEachLoadedRoot([&](GameObject* root) {
      for (Button* b : root->GetComponentsInChildren<Button>()) check(b->gameObject());
      for (ControlButton* b : root->GetComponentsInChildren<ControlButton>()) check(b->gameObject());
    });
    EXPECT_GT(buttons, 2);
  }

  // In the driving views: the lane 2 m right of the centre line, `metres`
  // ahead of the vehicle's front, is road grey.
  void ExpectRoadAhead(float metres) {
    const Transform& t = *Vehicle().transform();
    float front = Vehicle().GetComponent<VehicleLooks>()->frontFace;
    Rgb road = AtWorld(t.position() + t.forward() * (front + metres) + t.right() * 2.0f);
    EXPECT_LT(road.spread(), 0.08f) << "grey road " << metres << " m ahead, got " << road.r << " " << road.g << " " << road.b;
    EXPECT_LT(road.brightness(), 0.5f);
    EXPECT_GT(road.brightness(), 0.1f);
  }
  void ExpectPaintAt(const Vector3& local) {
    Color paint = Vehicle().transform()->Find("Body/Shell")->gameObject()->GetComponent<MeshRenderer>()->sharedMaterial()->color();
    Rgb seen = AtWorld(Vehicle().transform()->TransformPoint(local));
    EXPECT_TRUE(SameHue(seen, paint)) << "the vehicle's paint, got " << seen.r << " " << seen.g << " " << seen.b;
  }
  void ExpectFiguresShown() {
    for (const char* figure : {"SpeedText", "GearText", "DistanceText"}) ExpectTextDrawn(figure);
  }

  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<GlSceneRenderer> scene_;
  std::unique_ptr<GlUiRenderer> ui_;
  WindowSize size_;
  std::vector<unsigned char> pixels_;
};

TEST_P(WindowLookTest, StartShowsTheRoadAheadBelowTheHorizonAndTheFigures) {
  Start();
  Shot("start");
  ExpectRoadAhead(30.0f);
  const VehicleLooks& looks = *Vehicle().GetComponent<VehicleLooks>();
  ExpectPaintAt({0, looks.view.cockpitHeight / 0.7f - 0.2f, -looks.frontFace + 1.0f});  // the roof at the back
  Rgb sky = At(0.02f, 0.98f);
  EXPECT_GT(sky.brightness(), 0.6f) << "sky at the top";
  EXPECT_GE(sky.b, sky.r);
  ExpectFiguresShown();
  ExpectTextDrawn("ControlsHintText");
  ExpectCaptionsFit();
}

TEST_P(WindowLookTest, DrivingInEachView) {
  Start();
  Key(KeyCode::Up, 2.0);
  Input::state().FeedKey(KeyCode::Up, true);
  Frames(1);
  Shot("drive_chase");
  ExpectRoadAhead(30.0f);
  ExpectFiguresShown();
  EXPECT_NE(Named("SpeedText")->GetComponent<Text>()->text(), "0");

  Click("ChangeCamera");
  Frames(2);
  ASSERT_EQ(FindObjectOfType<VehicleViews>()->view(), VehicleViews::View::Cockpit);
  Shot("drive_cockpit");
  ExpectRoadAhead(15.0f);
  ExpectFiguresShown();

  Click("ChangeCamera");
  Frames(2);
  ASSERT_EQ(FindObjectOfType<VehicleViews>()->view(), VehicleViews::View::Top);
  Shot("drive_top");
  ExpectRoadAhead(8.0f);
  ExpectPaintAt({0, Vehicle().GetComponent<BoxCollider>()->size().y, 0});  // the roof
  ExpectFiguresShown();
  Input::state().FeedKey(KeyCode::Up, false);
}

TEST_P(WindowLookTest, PausePanelDimsTheRoadAndItsButtonsRead) {
  Start();
  Shot("before_pause");
  float open = MeanBrightness();
  Click("Pause");
  Frames(40);
  Shot("pause");
  EXPECT_LT(MeanBrightness(), open * 0.6f) << "the road is dimmed behind the panel";
  ExpectTextDrawn("LevelPauseTitle");
  ExpectCaptionsFit();
}

TEST_P(WindowLookTest, FailPanelSaysWhatWasHit) {
  Start();
  // The hurdle nearest the middle of the road, so the vehicle put on it touches nothing else.
  GameObject* cone = nullptr;
  float best = 1e9f;
  const Route& route = FindObjectOfType<LevelRoute>()->route;
  for (GameObject* o : GameObject::FindGameObjectsWithTag("Hurdle")) {
    float across = std::fabs(route.Project(o->transform()->position()).offset);
    if (o->GetComponent<Collider>() && across < best) cone = o, best = across;
  }
  ASSERT_NE(cone, nullptr);
  Vector3 at = cone->transform()->position();
  Vehicle().GetComponent<VehicleController>()->rigid()->MovePosition({at.x, Vehicle().transform()->position().y, at.z});
  WaitForPanel("LevelFail");
  Shot("fail");
  EXPECT_EQ(Named("FailReason")->GetComponent<Text>()->text(), "You hit a hurdle");
  ExpectTextDrawn("FailReason");
  ExpectTextDrawn("LevelFailTitle");
  ExpectCaptionsFit();
}

TEST_P(WindowLookTest, CompletePanelShowsTheStarsAndTheTimes) {
  Start();
  Key(KeyCode::Up, 2.0);  // short and clean: three stars
  Finish();
  WaitForPanel("LevelComplete");
  Shot("complete");
  for (const char* star : {"ResultStar1", "ResultStar2", "ResultStar3"}) {
    GameObject* o = Named(star);
    ASSERT_TRUE(o && o->activeInHierarchy()) << star;
    Rect r = o->GetComponent<RectTransform>()->screenRect();
    Rgb centre = Pixel(static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height / 2));
    EXPECT_TRUE(SameHue(centre, Color{1.0f, 0.8f, 0.1f}) && centre.brightness() > 0.5f)
        << star << " is gold, got " << centre.r << " " << centre.g << " " << centre.b;
  }
  for (const char* line : {"ResultTime", "BestTime", "CoinsEarned", "LevelCompleteTitle"}) ExpectTextDrawn(line);
  ExpectCaptionsFit();
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowLookTest,
                         ::testing::Values(WindowSize{800, 600}, WindowSize{1280, 720}, WindowSize{1920, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace busway
