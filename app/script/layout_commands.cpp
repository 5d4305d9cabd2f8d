// expect-layout-fits: the interface a player sees now is laid out cleanly at
// this window size. Every shown button lies on the screen and overlaps no other
// shown button, its caption fits inside it at the size the window draws it,
// no shown label outside a button runs into a button, and no shown button or
// label runs under a banner on show, which the window draws over them all.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/script/layout_commands.h"
#include "app/script/script_commands.h"
#include "engine/core/core.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui.h"
#include "engine/vehicle/vehicle_controller.h"
#include "sdk/ads/banner_frame.h"

namespace busway {
namespace {

// The one measurer shared by the setter, the command and Measure. It is handed out by reference so
// that SetTextMeasurer can assign to it, and it stays an empty function until then.
TextMeasurer& Measurer() {
  static TextMeasurer measurer;
  return measurer;
}

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// Rounds to whole pixels for the message only; the checks use the unrounded values. A width of
// 99.6 therefore prints as 100.
std::string Describe(const Rect& r) {
  auto n = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
  return n(r.width) + "x" + n(r.height) + " at (" + n(r.x) + ", " + n(r.y) + ")";
}

bool Overlap(const Rect& a, const Rect& b) {
  // Touching edges are fine: a row of keys may butt up against each other.
  constexpr float kSlack = 0.5f;
  // Both axes must intersect by more than the slack. With a spanning x from 0 to 100, a neighbour
  // starting at 99.6 does not overlap (100.1 < 100 is false), while one starting at 99 does (99.5
  // < 100), provided they also meet in y.
  return a.x + kSlack < b.x + b.width && b.x + kSlack < a.x + a.width && a.y + kSlack < b.y + b.height &&
         b.y + kSlack < a.y + a.height;
}

// An object with no graphic of its own counts as shown when it is active and its canvas group
// alpha is above zero, since it has no colour to hide it.
bool Shown(const GameObject* o) {
  if (!o->activeInHierarchy() || CanvasGroup::AlphaAt(o) <= 0.0f) return false;
  auto* g = o->GetComponent<Graphic>();
  return !g || g->color().a > 0.0f;
}

// A button is shown when a tap at its centre would reach it: one under a
// panel is covered, however it is laid out.
bool ShownButton(Button* b) {
  auto* rt = b->GetComponent<RectTransform>();
  UiSystem* ui = UiSystem::Find();
  if (!rt || !ui || !Shown(b->gameObject())) return false;
  Graphic* hit = ui->Raycast(rt->screenRect().center());
  // The graphic that was hit may be a child, such as the caption, so the comparison is between the
  // object that handles the hit and the button, not with the hit graphic itself.
  return hit && UiSystem::HandlerObject(hit->gameObject()) == b->gameObject();
}

// Starts at the object itself and climbs to the root, so a text on the button's own object counts
// too. A button that is not shown also counts here; FirstProblem sorts those out.
bool InsideButton(const GameObject* o) {
  for (Transform* t = o->transform(); t; t = t->parent()) {
    if (t->gameObject()->GetComponent<Button>()) return true;
  }
  return false;
}

// Where the text's ink lies inside its rectangle, by its alignment.
Rect InkRect(const Text& text, const Rect& box, Vector2 size) {
  // Shares of the spare room placed before the text: 0 is left or bottom, 1 is right or top, and
  // the default 0.5 is the middle. In a box at x = 10 and 100 wide, text 40 wide starts at 10, 40
  // or 70 for left, centre and right. Text wider than its box makes the spare room negative: 140
  // wide and centred, it starts at -10 and spills equally on both sides.
  float h = 0.5f, v = 0.5f;
  switch (text.alignment()) {
    case TextAnchor::UpperLeft: case TextAnchor::MiddleLeft: case TextAnchor::LowerLeft: h = 0; break;
    case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight: h = 1; break;
    default: break;
  }
  switch (text.alignment()) {
    case TextAnchor::UpperLeft: case TextAnchor::UpperCenter: case TextAnchor::UpperRight: v = 1; break;
    case TextAnchor::LowerLeft: case TextAnchor::LowerCenter: case TextAnchor::LowerRight: v = 0; break;
    default: break;
  }
  return {box.x + (box.width - size.x) * h, box.y + (box.height - size.y) * v, size.x, size.y};
}

Vector2 Measure(const Text& text) {
  auto* rt = text.rectTransform();
  // The measurer wants the size in window pixels, so the font size is multiplied by the vertical
  // screen scale: 24 at a scale of 1.5 is measured at 36.
  int pixels = static_cast<int>(std::lround(static_cast<float>(text.fontSize()) * rt->screenScale().y));
  return Measurer()(text.text(), pixels, text.bold());
}

// The banners on show where the window draws them, by the network's unit id.
std::vector<std::pair<std::string, Rect>> BannersOnShow() {
  Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  float scale = Canvas::ScaleFactorFor(screen);
  std::vector<std::pair<std::string, Rect>> shown;
  for (const BannerSnapshot& b : AdNetwork::Get().banners()) {
    if (!b.visible) continue;
    BannerFrame f = PlaceBanner(b, screen.x, screen.y, scale);
    shown.emplace_back("the banner " + Quote(b.unitId) + " " + Describe({f.x, f.y, f.width, f.height}),
                       Rect{f.x, f.y, f.width, f.height});
  }
  return shown;
}

std::string FirstProblem() {
  std::vector<Button*> buttons;
  std::vector<Text*> labels;
  World::Get().ForEachLoadedRoot([&](GameObject* root) {
    for (Button* b : root->GetComponentsInChildren<Button>(true)) {
      if (ShownButton(b)) buttons.push_back(b);
    }
    for (Text* t : root->GetComponentsInChildren<Text>(true)) {
      if (Shown(t->gameObject()) && !t->text().empty() && t->rectTransform()) labels.push_back(t);
    }
  });
  Rect screen{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  const auto banners = BannersOnShow();
  for (size_t i = 0; i < buttons.size(); ++i) {
    Rect r = buttons[i]->GetComponent<RectTransform>()->screenRect();
    const std::string& name = buttons[i]->gameObject()->name();
    if (r.x < -0.5f || r.y < -0.5f || r.x + r.width > screen.width + 0.5f || r.y + r.height > screen.height + 0.5f) {
      return Quote(name) + " " + Describe(r) + " runs off the " + Describe(screen) + " screen";
    }
    for (size_t j = i + 1; j < buttons.size(); ++j) {
      Rect o = buttons[j]->GetComponent<RectTransform>()->screenRect();
      if (Overlap(r, o)) return Quote(name) + " overlaps " + Quote(buttons[j]->gameObject()->name());
    }
    for (const auto& [banner, frame] : banners) {
      if (Overlap(r, frame)) return Quote(name) + " " + Describe(r) + " lies under " + banner;
    }
  }
  for (Text* t : labels) {
    Rect box = t->rectTransform()->screenRect();
    Vector2 size = Measure(*t);
    Rect ink = InkRect(*t, box, size);
    const std::string& name = t->gameObject()->name();
    for (const auto& [banner, frame] : banners) {
      if (Overlap(ink, frame)) {
        return "the label " + Quote(t->text()) + " of " + Quote(name) + " " + Describe(ink) + " lies under " + banner;
      }
    }
    if (InsideButton(t->gameObject())) {
      bool underShownButton = false;
      for (Button* b : buttons) underShownButton = underShownButton || t->transform()->IsChildOf(b->transform());
      if (underShownButton && (size.x > box.width + 0.5f || size.y > box.height + 0.5f)) {
        return "the caption " + Quote(t->text()) + " of " + Quote(name) + " needs " + Describe({0, 0, size.x, size.y}) +
               " in " + Describe(box);
      }
      continue;
    }
    for (Button* b : buttons) {
      if (Overlap(ink, b->GetComponent<RectTransform>()->screenRect())) {
        return "the label " + Quote(t->text()) + " of " + Quote(name) + " runs into " + Quote(b->gameObject()->name());
      }
    }
  }
  return "";
}

// The camera the window draws: the main one, else the first enabled.
Camera* ViewCamera() {
  if (Camera* main = Camera::main()) return main;
  const auto& cameras = Camera::allCameras();
  return cameras.empty() ? nullptr : cameras.front();
}

// Where a world point lands on the screen (pixels, origin at the bottom left),
// or nothing when it lies behind the camera.
std::optional<Vector2> OnScreen(const Camera& camera, Vector3 world) {
  const Transform* eye = camera.transform();
  Vector3 p = Quaternion::Inverse(eye->rotation()) * (world - eye->position());
  if (p.z <= 0.01f) return std::nullopt;
  float halfHeight = std::tan(camera.fieldOfView() * 0.5f * Mathf::Deg2Rad);
  float ndcX = p.x / (p.z * halfHeight * camera.aspect());
  float ndcY = p.y / (p.z * halfHeight);
  return Vector2{(ndcX + 1) * 0.5f * static_cast<float>(Screen::width()),
                 (ndcY + 1) * 0.5f * static_cast<float>(Screen::height())};
}

// The screen rectangle the vehicle's drawn parts cover.
std::optional<Rect> VehicleOnScreen(const Camera& camera, const VehicleController& vehicle) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (MeshRenderer* r : vehicle.gameObject()->GetComponentsInChildren<MeshRenderer>()) {
    if (!r->enabled() || r->sharedMaterial()->color().a < 1.0f) continue;  // the see-through shadow is not the bus
    Bounds b = r->bounds();
    for (int corner = 0; corner < 8; ++corner) {
      Vector3 c{corner & 1 ? b.max().x : b.min().x, corner & 2 ? b.max().y : b.min().y,
                corner & 4 ? b.max().z : b.min().z};
      std::optional<Vector2> at = OnScreen(camera, c);
      if (!at) return std::nullopt;
      x0 = std::min(x0, at->x);
      y0 = std::min(y0, at->y);
      x1 = std::max(x1, at->x);
      y1 = std::max(y1, at->y);
    }
  }
  if (x1 < x0) return std::nullopt;
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

// The first interface element drawn over the player's vehicle, or "".
std::string CoverOfVehicle() {
  VehicleController* vehicle = VehicleController::ActivePlayer();
  Camera* camera = ViewCamera();
  if (!vehicle || !camera) return "no vehicle or camera to look at";
  std::optional<Rect> bus = VehicleOnScreen(*camera, *vehicle);
  if (!bus) return "the vehicle is not in front of the camera";
  std::string cover;
  World::Get().ForEachLoadedRoot([&](GameObject* root) {
    for (Graphic* g : root->GetComponentsInChildren<Graphic>()) {
      if (!cover.empty() || !Shown(g->gameObject()) || !g->rectTransform()) continue;
      if (auto* text = dynamic_cast<Text*>(g); text && text->text().empty()) continue;
      Rect r = g->rectTransform()->screenRect();
      if (Overlap(r, *bus)) cover = Quote(g->gameObject()->name()) + " " + Describe(r) + " covers the vehicle at " + Describe(*bus);
    }
  });
  return cover;
}

}  // namespace

void SetTextMeasurer(TextMeasurer measurer) { Measurer() = std::move(measurer); }

void RegisterLayoutCommands() {
  ScriptCommands::Register({"expect-layout-fits", "expect-layout-fits", 0, 0, nullptr,
                            [](ScriptContext&, const ScriptLine&) {
                              if (!Measurer()) {
                                return CommandOutcome::Fail("a layout to measure", "no window (texts are measured by the window's fonts)");
                              }
                              std::string problem = FirstProblem();
                              if (problem.empty()) return CommandOutcome::Pass();
                              return CommandOutcome::Fail("a layout that fits", problem);
                            }});
  ScriptCommands::Register({"expect-vehicle-clear", "expect-vehicle-clear", 0, 0, nullptr,
                            [](ScriptContext&, const ScriptLine&) {
                              std::string cover = CoverOfVehicle();
                              if (cover.empty()) return CommandOutcome::Pass();
                              return CommandOutcome::Fail("nothing drawn over the vehicle", cover);
                            }});
}

}  // namespace busway
