#include "game/scenes/gameplay_looks.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/ui/ui.h"
#include "game/gameplay/driving_hud.h"

namespace busway {
namespace {

// Both anchors are the same point, so the size is absolute and the position is an offset from that
// point of the parent: {0, 1} is its top left corner, {1, 0} its bottom right.
RectTransform* Box(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size) {
  RectTransform* rt = RectTransform::Create(name, parent);
  rt->SetAnchors(anchor, anchor);
  rt->set_anchoredPosition(position);
  rt->set_sizeDelta(size);
  return rt;
}

Text* Line(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
           std::string text, int fontSize, TextAnchor alignment = TextAnchor::MiddleCenter) {
  auto* label = Box(name, parent, anchor, position, size)->gameObject()->AddComponent<Text>();
  label->set_text(std::move(text));
  label->set_fontSize(fontSize);
  label->set_alignment(alignment);
  // Text lies over other controls, so it must not catch their taps.
  label->set_raycastTarget(false);
  return label;
}

const Color kPanel{0.05f, 0.06f, 0.09f, 0.72f};
const Color kAmber{1.0f, 0.78f, 0.25f, 1.0f};

}  // namespace

DrivingHud* BuildDrivingHud(GameObject* gameplayUI, GameObject* levelFail) {
  auto* hud = GameObject::Create("DrivingHud")->AddComponent<DrivingHud>();
  // Above the steering arrows and the wheel, at the left: the bus keeps the
  // bottom middle of the screen to itself at every shape from 5:4 to wide.
  RectTransform* dial = Box("Speedometer", gameplayUI, {0, 0}, {320, 625}, {320, 200});
  dial->gameObject()->AddComponent<Image>()->set_color(kPanel);
  dial->gameObject()->GetComponent<Image>()->set_raycastTarget(false);
  GameObject* d = dial->gameObject();
  hud->speedText = Line("SpeedText", d, {0, 1}, {105, -65}, {190, 100}, "0", 84, TextAnchor::MiddleRight);
  hud->speedText->set_bold(true);
  Line("SpeedUnit", d, {0, 1}, {105, -128}, {190, 36}, "km/h", 28, TextAnchor::MiddleRight);
  hud->gearText = Line("GearText", d, {1, 1}, {-60, -80}, {100, 100}, "D1", 64);
  hud->gearText->set_bold(true);
  hud->gearText->set_color(kAmber);
  hud->distanceText = Line("DistanceText", d, {0.5f, 0}, {0, 30}, {300, 44}, "", 30);

  // On a panel of its own just above the speedometer, where a driver's eye
  // already goes, readable over trees and sky alike.
  RectTransform* passengers = Box("PassengersPanel", gameplayUI, {0, 0}, {320, 762}, {320, 56});
  passengers->gameObject()->AddComponent<Image>()->set_color(kPanel);
  passengers->gameObject()->GetComponent<Image>()->set_raycastTarget(false);
  hud->passengersPanel = passengers->gameObject();
  hud->passengersText = Line("PassengersText", passengers->gameObject(), {0.5f, 0.5f}, {0, 0}, {300, 50}, "Passengers 0", 34);
  hud->passengersText->set_color(kAmber);

  // Under the top rows of buttons, over the sky: the road ahead stays clear.
  RectTransform* hint = Box("ControlsHint", gameplayUI, {0.5f, 1}, {0, -275}, {1240, 80});
  hint->gameObject()->AddComponent<Image>()->set_color(kPanel);
  hint->gameObject()->GetComponent<Image>()->set_raycastTarget(false);
  hud->controlsHintText = Line("ControlsHintText", hint->gameObject(), {0.5f, 0.5f}, {0, 0}, {1220, 70},
                               DrivingHud::ControlsHintLine(), 36);
  hud->controlsHint = hint->gameObject();

  hud->failReason = Line("FailReason", levelFail, {0.5f, 0.5f}, {0, 170}, {1200, 90}, "", 56);
  return hud;
}

void BuildGameplayLight() {
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->set_eulerAngles({50.0f, -30.0f, 0.0f});
  auto* light = sun->AddComponent<Light>();
  light->type = LightType::Directional;
  light->color = Color(1.0f, 0.96f, 0.88f);
  light->intensity = 0.85f;
  // This has to be a reference: with a copy, the values below would never reach the renderer.
  RenderSettingsState& settings = RenderSettings::state();
  settings.ambientLight = Color(0.42f, 0.45f, 0.52f);
  settings.groundColor = Color(0.38f, 0.6f, 0.29f);  // the grass as the sun lights it
  settings.fog = true;
  settings.fogColor = Color(0.76f, 0.83f, 0.9f);
  settings.fogDensity = 0.0045f;
}

}  // namespace busway
