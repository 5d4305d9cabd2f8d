// The gameplay scene, laid out as the level designers would in an editor:
// the interface first (so its panels close, and let time run again, before
// the controller goes at unload), the cameras, sounds and effects, and last
// the controller that spawns the level and vehicle from the template lists.

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/preferences.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/ui/ui.h"
#include "engine/vehicle/vehicle.h"
#include "game/audio/sound_manager.h"
#include "game/audio/sound_manager_script.h"
#include "game/content/content.h"
#include "game/content/garage_data.h"
#include "game/content/vehicle_paint.h"
#include "game/gameplay/clean_drive.h"
#include "game/gameplay/cab_view.h"
#include "game/gameplay/collision_handler.h"
#include "game/gameplay/complete_controller.h"
#include "game/gameplay/control_mode_buttons.h"
#include "game/gameplay/dashboard_button.h"
#include "game/gameplay/desktop_controls.h"
#include "game/gameplay/engine_sound.h"
#include "game/gameplay/fail_controller.h"
#include "game/gameplay/gameplay_controller.h"
#include "game/gameplay/last_hit.h"
#include "game/gameplay/vehicle_views.h"
#include "game/gameplay/gameplay_model.h"
#include "game/gameplay/key_hint.h"
#include "game/gameplay/key_list.h"
#include "game/gameplay/player_controls.h"
#include "game/gameplay/gamplay_controls_anim.h"
#include "game/gameplay/level_controller.h"
#include "game/gameplay/level_model.h"
#include "game/gameplay/pause_controller.h"
#include "game/gameplay/player_sounds.h"
#include "game/gameplay/ui_controller.h"
#include "game/gameplay/ui_model.h"
#include "game/presentation/back_cam.h"
#include "game/presentation/layer_culling_script.h"
#include "game/presentation/level_triggers.h"
#include "game/presentation/presentation_kit.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/gameplay_looks.h"
#include "game/scenes/results_board_builder.h"
#include "game/scenes/steering_wheel_sprite.h"
#include "game/state/events_manager.h"
#include "game/state/game_constants.h"
#include "game/state/key_bindings.h"
#include "game/state/pref_keys.h"

namespace busway {
namespace {

// ---- content ---------------------------------------------------------------------

// Every load of the scene would read the same files again; the content never
// changes while the game runs, so it is read once per data folder.
const ContentSet* Content() {
  static std::map<std::string, std::unique_ptr<Loaded<ContentSet>>> cache;
  std::string dir = Application::setting("assets", "data");
  auto& slot = cache[dir];
  if (!slot) slot = std::make_unique<Loaded<ContentSet>>(LoadContent(dir));
  return slot->ok() ? &slot->value : nullptr;
}

GameObject* Child(GameObject& root, std::string_view name) {
  Transform* t = root.transform()->Find(name);
  return t ? t->gameObject() : nullptr;
}

void DecorateLevel(GameObject& root, const LevelData& level) {
  auto* model = root.AddComponent<LevelModel>();
  if (GameObject* spawn = Child(root, "SpawnPoint")) model->spawnTransform = spawn->transform();
  model->timeDuration = level.duration;
  model->cutScene = level.intro && !level.introWaypoints.empty();
  auto* intro = root.AddComponent<LevelController>();
  intro->_levelModel = model;
  intro->camera = Child(root, "IntroCamera");
  for (size_t n = 1; n <= level.introWaypoints.size(); ++n) {
    if (GameObject* point = Child(root, "IntroWaypoint" + std::to_string(n))) intro->path.push_back(point->transform());
  }
  if (!intro->camera) model->cutScene = false;
  AddLevelTriggers(root);
}

void DecorateVehicle(GameObject& root, const VehicleData& vehicle) {
  auto* handler = root.AddComponent<CollisionHandler>();
  handler->carController = root.GetComponent<VehicleController>();
  if (!root.GetComponent<VehicleRecorder>()) root.AddComponent<VehicleRecorder>();
  root.AddComponent<LastHit>();
  root.AddComponent<CleanDrive>();
  // The paint bought in the garage, put on each spawned copy.
  auto* paint = root.AddComponent<VehiclePaint>();
  paint->vehicleIndex = vehicle.index;
  if (const ContentSet* content = Content()) {
    for (const PaintData& p : ShippedGarage(content->vehicles).paints) paint->paints.push_back(p.color);
  }
  auto* crash = root.AddComponent<AudioSource>();
  crash->playOnAwake = false;
  crash->set_clip(ClipLibrary::Get("crash"));
  // On a child: the vehicle's own source is the crash the collision rules play.
  GameObject* hum = GameObject::Create("EngineSound");
  hum->transform()->SetParent(root.transform(), false);
  auto* humSource = hum->AddComponent<AudioSource>();
  humSource->playOnAwake = false;
  humSource->loop = true;
  humSource->set_clip(ClipLibrary::Get("engine"));
  auto* engine = hum->AddComponent<EngineSound>();
  engine->source = humSource;
  engine->vehicle = root.GetComponent<VehicleController>();
  // The finish shot: ahead of the vehicle and to its side, looking back at it.
  GameObject* animcam = GameObject::Create("AnimationCamera");
  animcam->transform()->SetParent(root.transform(), false);
  Vector3 eye{vehicle.length * 0.6f, vehicle.height * 1.5f, vehicle.length};
  animcam->transform()->set_localPosition(eye);
  animcam->transform()->set_localRotation(Quaternion::LookRotation(Vector3{0, vehicle.height * 0.5f, 0} - eye));
  animcam->AddComponent<Camera>();
  animcam->SetActive(false);
  handler->Animcam = animcam;
  AddVehiclePresentation(root, vehicle, animcam);
}

// ---- interface helpers -------------------------------------------------------------

RectTransform* Rect(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size) {
  RectTransform* rt = RectTransform::Create(name, parent);
  rt->SetAnchors(anchor, anchor);
  rt->set_anchoredPosition(position);
  rt->set_sizeDelta(size);
  return rt;
}

RectTransform* FullScreen(const std::string& name, GameObject* parent) {
  RectTransform* rt = RectTransform::Create(name, parent);
  rt->Stretch();
  return rt;
}

Text* Label(GameObject* object, std::string text, int size = 48) {
  auto* label = object->AddComponent<Text>();
  label->set_text(std::move(text));
  label->set_fontSize(size);
  label->set_raycastTarget(false);
  return label;
}

Button* MakeButton(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position,
                   Vector2 size = {260, 110}, std::string caption = "") {
  RectTransform* rt = Rect(name, parent, anchor, position, size);
  rt->gameObject()->AddComponent<Image>()->set_color(Color{0.15f, 0.45f, 0.85f, 1.0f});
  auto* button = rt->gameObject()->AddComponent<Button>();
  GameObject* text = FullScreen(name + "Caption", rt->gameObject())->gameObject();
  Label(text, caption.empty() ? name : std::move(caption), 40);
  // Toggles that turn white when on keep a caption that reads.
  text->AddComponent<ReadableCaption>();
  return button;
}

// A dark sheet behind a panel's buttons: it also stops taps reaching the game below.
GameObject* Panel(const std::string& name, GameObject* parent, std::string title) {
  GameObject* panel = FullScreen(name, parent)->gameObject();
  panel->AddComponent<Image>()->set_color(Color{0.0f, 0.0f, 0.0f, 0.75f});
  Label(Rect(name + "Title", panel, {0.5f, 0.5f}, {0, 300}, {1200, 160})->gameObject(), std::move(title), 96);
  return panel;
}

// ---- the pieces of the scene ---------------------------------------------------------

struct Layout {
  GameObject* gameplayUI = nullptr;
  CanvasGroup* gameplayGroup = nullptr;
  CanvasGroup* buttonsGroup = nullptr;
  CanvasGroup* touchControls = nullptr;
  GameObject* arrows = nullptr;
  GameObject* steering = nullptr;
  GameObject* levelLabel = nullptr;
  GameObject* failText = nullptr;
  GameObject* completeText = nullptr;
  GameObject* levelPause = nullptr;
  GameObject* levelComplete = nullptr;
  GameObject* levelFail = nullptr;
  GameObject* dialogLevelText = nullptr;
  GameObject* skipFailedLevel = nullptr;
  GameObject* loadingCanvas = nullptr;
  Button* pauseButton = nullptr;
  Button* changeCamera = nullptr;
  Button* controlArrows = nullptr;
  Button* controlSteering = nullptr;
  CompleteController* complete = nullptr;
  FailController* fail = nullptr;
  PauseController* pause = nullptr;
  GameObject* followCamera = nullptr;
  GameObject* backCam = nullptr;
  GameObject* normalCam = nullptr;
  GameObject* frontCamera = nullptr;
  GameObject* cockpitEye = nullptr;
  GameObject* music = nullptr;
  GameObject* completeSound = nullptr;
  GameObject* particles = nullptr;
  GamplayControlsAnim* controlsAnim = nullptr;
  VehicleControlPanel* panel = nullptr;
  std::vector<DashboardButton*> dashboard;
  GameObject* cab = nullptr;
  CabView* cabView = nullptr;
  GameObject* introHint = nullptr;
};

// The windscreen view's cab: a dashboard along the bottom with the speed and
// the gear, and the steering wheel over it. Off until that view is on; its
// CabView lives beside the view switcher, since it switches the cab itself.
GameObject* BuildCab(GameObject* gameplayUI, CabView* view) {
  GameObject* cab = FullScreen("Cab", gameplayUI)->gameObject();
  RectTransform* board = Rect("CabDashboard", cab, {0.5f, 0}, {0, 110}, {4000, 220});
  board->gameObject()->AddComponent<Image>()->set_color(Color{0.13f, 0.13f, 0.15f, 1.0f});
  board->gameObject()->GetComponent<Image>()->set_raycastTarget(false);
  RectTransform* wheel = Rect("CabWheel", cab, {0.5f, 0}, {0, 170}, {460, 460});
  auto* picture = wheel->gameObject()->AddComponent<Image>();
  picture->set_sprite(SteeringWheelSprite());
  picture->set_preserveAspect(true);
  picture->set_raycastTarget(false);
  view->wheel = wheel;
  view->speedText = Label(Rect("CabSpeed", cab, {0.5f, 0}, {-420, 110}, {320, 100})->gameObject(), "0 km/h", 64);
  view->gearText = Label(Rect("CabGear", cab, {0.5f, 0}, {420, 110}, {200, 100})->gameObject(), "D1", 64);
  view->gearText->set_color(Color{1.0f, 0.78f, 0.25f, 1.0f});
  view->cab = cab;
  cab->SetActive(false);
  return cab;
}

// The key of `action` in the control's top right corner, while a keyboard is in use.
void AddKeyHint(Button* control, GameAction action, std::string fixedKey = "") {
  GameObject* object = control->gameObject();
  RectTransform* rt = Rect(object->name() + "Key", object, {1, 1}, {-22, -14}, {40, 26});
  Text* text = Label(rt->gameObject(), "", 18);
  text->set_alignment(TextAnchor::MiddleRight);
  text->set_color(Color{1.0f, 0.9f, 0.3f, 1.0f});
  auto* hint = object->AddComponent<KeyHint>();
  hint->action = action;
  hint->fixedKey = std::move(fixedKey);
  hint->label = text;
  hint->key = object->GetComponent<Image>();
}

GameAction ActionOf(ButtonType type) {
  switch (type) {
    case ButtonType::Start: return GameAction::Engine;
    case ButtonType::ABS: return GameAction::ABS;
    case ButtonType::ESP: return GameAction::ESP;
    case ButtonType::TCS: return GameAction::TCS;
    case ButtonType::Headlights: return GameAction::Lights;
    case ButtonType::LeftIndicator: return GameAction::LeftIndicator;
    case ButtonType::RightIndicator: return GameAction::RightIndicator;
    case ButtonType::HazardLights: return GameAction::Hazard;
    case ButtonType::GearUp: return GameAction::ReverseGear;
    case ButtonType::GearDown: return GameAction::DriveGear;
    case ButtonType::SlowMo: return GameAction::SlowMotion;
    case ButtonType::Record: return GameAction::Record;
    case ButtonType::Replay: return GameAction::Replay;
    default: return GameAction::Neutral;
  }
}

// A held driving button that slides down while pressed.
ControlButton* DrivingButton(const std::string& name, GameObject* parent, float x, Layout& l, int fontSize = 36) {
  Vector2 anchor = x < 0 ? Vector2{1, 0} : Vector2{0, 0};
  RectTransform* rt = Rect(name, parent, anchor, {x, GamplayControlsAnim::ReleasedY(name)}, {200, 200});
  // Dark and see-through, so the white caption reads over a light road.
  rt->gameObject()->AddComponent<Image>()->set_color(Color{0.1f, 0.1f, 0.15f, 0.6f});
  Label(FullScreen(name + "Caption", rt->gameObject())->gameObject(), name, fontSize);
  auto* button = rt->gameObject()->AddComponent<ControlButton>();
  auto* events = rt->gameObject()->AddComponent<PointerEvents>();
  events->onPointerDown.AddListener(l.controlsAnim, &GamplayControlsAnim::OnInputDown, rt);
  events->onPointerUp.AddListener(l.controlsAnim, &GamplayControlsAnim::OnInputUp, rt);
  return button;
}

void BuildDrivingControls(GameObject* parent, Layout& l) {
  GameObject* controls = FullScreen("Controls", parent)->gameObject();
  controls->set_tag("UI");  // what the intro takes away while it flies
  auto* panel = controls->AddComponent<VehicleControlPanel>();
  l.panel = panel;
  // Faded out while a keyboard or a pad drives (DesktopControls).
  l.touchControls = controls->AddComponent<CanvasGroup>();
  // The game shows the arrows or the wheel itself (ControlMode); the panel
  // only feeds the vehicle.
  l.arrows = FullScreen("Arrows", controls)->gameObject();
  panel->leftButton = DrivingButton("Left", l.arrows, 180, l);
  panel->rightButton = DrivingButton("Right", l.arrows, 420, l);
  l.steering = FullScreen("Steering", controls)->gameObject();
  RectTransform* wheel = Rect("SteeringWheel", l.steering, {0, 0}, {320, 300}, {420, 420});
  auto* picture = wheel->gameObject()->AddComponent<Image>();
  picture->set_sprite(SteeringWheelSprite());
  picture->set_preserveAspect(true);
  panel->steeringWheel = wheel->gameObject()->AddComponent<SteeringWheel>();
  panel->gasButton = DrivingButton("Gas", controls, -200, l);
  panel->brakeButton = DrivingButton("Brake", controls, -440, l);
  // Above, between gas and brake (a lane raised over the pads, so it slides
  // as the others do): the bottom middle of the screen is the bus's.
  RectTransform* lane = FullScreen("HandbrakeLane", controls);
  lane->set_anchoredPosition({0, 275});
  panel->handbrakeButton = DrivingButton("Handbrake", lane->gameObject(), -320, l, 30);  // the longest caption
}

// Short captions that fit the small dashboard keys.
std::string DashboardCaption(ButtonType type) {
  switch (type) {
    case ButtonType::Start: return "Engine";
    case ButtonType::Headlights: return "Lights";
    case ButtonType::LeftIndicator: return "< Ind";
    case ButtonType::RightIndicator: return "Ind >";
    case ButtonType::GearUp: return "R";
    case ButtonType::GearDown: return "D";
    case ButtonType::HazardLights: return "Hazard";
    case ButtonType::SlowMo: return "Slow";
    case ButtonType::Record: return "Rec";
    case ButtonType::Replay: return "Replay";
    case ButtonType::Neutral: return "N";
    default: return DashboardButton::NameOf(type);
  }
}

// One row under the top bar, in groups (engine, aids, lights, gears, replay),
// narrow enough for a 5:4 screen, the narrowest a desktop has.
void BuildDashboard(GameObject* parent, Layout& l) {
  static constexpr ButtonType kGroups[][4] = {
      {ButtonType::Start},
      {ButtonType::ABS, ButtonType::ESP, ButtonType::TCS},
      {ButtonType::Headlights, ButtonType::LeftIndicator, ButtonType::RightIndicator, ButtonType::HazardLights},
      {ButtonType::GearUp, ButtonType::Neutral, ButtonType::GearDown},
      {ButtonType::SlowMo, ButtonType::Record, ButtonType::Replay}};
  static constexpr size_t kGroupSizes[] = {1, 3, 4, 3, 3};
  constexpr float kKey = 100, kGap = 6, kGroupGap = 16;
  GameObject* dashboard = FullScreen("Dashboard", parent)->gameObject();
  float x = 30 + kKey / 2;
  for (size_t g = 0; g < std::size(kGroups); ++g) {
    for (size_t k = 0; k < kGroupSizes[g]; ++k) {
      ButtonType type = kGroups[g][k];
      Button* button = MakeButton(DashboardButton::NameOf(type), dashboard, {0, 1}, {x, -185}, {kKey, 76},
                                  DashboardCaption(type));
      if (Text* caption = button->gameObject()->GetComponentInChildren<Text>(true)) caption->set_fontSize(22);
      x += kKey + kGap;
      auto* dash = button->gameObject()->AddComponent<DashboardButton>();
      dash->_buttonType = type;
      l.dashboard.push_back(dash);
      AddKeyHint(button, ActionOf(type));
      // The two gear buttons pick the direction: GearUp reverse, GearDown drive.
      if (type == ButtonType::GearUp) {
        button->onClick.AddListener(dash, &DashboardButton::Gearup);
      } else if (type == ButtonType::GearDown) {
        button->onClick.AddListener(dash, &DashboardButton::GearDown);
      } else {
        button->onClick.AddListener(dash, &DashboardButton::OnClicked);
      }
    }
    x += kGroupGap;
  }
}

void BuildGameplayCanvas(Layout& l) {
  Canvas* canvas = Canvas::Create("GameplayCanvas", 0);
  l.controlsAnim = canvas->gameObject()->AddComponent<GamplayControlsAnim>();
  l.gameplayUI = FullScreen("GameplayUI", canvas->gameObject())->gameObject();
  l.gameplayGroup = l.gameplayUI->AddComponent<CanvasGroup>();
  l.cabView = GameObject::Create("CabView")->AddComponent<CabView>();
  l.cab = BuildCab(l.gameplayUI, l.cabView);  // first: every control draws over it
  GameObject* buttons = FullScreen("GameplayButtons", l.gameplayUI)->gameObject();
  l.buttonsGroup = buttons->AddComponent<CanvasGroup>();
  BuildDrivingControls(buttons, l);
  BuildDashboard(buttons, l);
  // The top bar: the level at the left, the view and pause keys at the right,
  // clear of each other down to a 5:4 screen.
  l.pauseButton = MakeButton("Pause", l.gameplayUI, {1, 1}, {-115, -70}, {170, 96});
  l.changeCamera = MakeButton("ChangeCamera", l.gameplayUI, {1, 1}, {-297, -70}, {170, 96}, "Camera");
  l.controlArrows = MakeButton("ControlArrows", l.gameplayUI, {1, 1}, {-479, -70}, {170, 96}, "Arrows");
  l.controlSteering = MakeButton("ControlSteering", l.gameplayUI, {1, 1}, {-661, -70}, {170, 96}, "Wheel");
  AddKeyHint(l.pauseButton, GameAction::Camera, "Esc");
  AddKeyHint(l.changeCamera, GameAction::Camera);
  l.introHint = Rect("IntroSkipHint", l.gameplayUI, {0.5f, 0}, {0, 120}, {1000, 70})->gameObject();
  Label(l.introHint, "Press any key or click to skip the intro", 40);
  l.introHint->SetActive(false);
  l.levelLabel = Rect("LevelLabel", l.gameplayUI, {0, 1}, {230, -70}, {400, 96})->gameObject();
  Label(l.levelLabel, "Level.1", 60)->set_alignment(TextAnchor::MiddleLeft);
  // The banners stay up while the driving interface is hidden at the end of a level.
  l.failText = Rect("FailText", canvas->gameObject(), {0.5f, 0.5f}, {0, 0}, {1400, 220})->gameObject();
  Label(l.failText, "LEVEL FAILED", 120)->set_color(Color::red());
  l.failText->SetActive(false);
  l.completeText = Rect("CompleteText", canvas->gameObject(), {0.5f, 0.5f}, {0, 0}, {1400, 220})->gameObject();
  Label(l.completeText, "LEVEL COMPLETE", 120)->set_color(Color::green());
  l.completeText->SetActive(false);
}

void BuildPanels(Layout& l) {
  Canvas* canvas = Canvas::Create("PanelsCanvas", 10);
  GameObject* root = canvas->gameObject();

  l.levelPause = Panel("LevelPause", root, "PAUSED");
  l.pause = l.levelPause->AddComponent<PauseController>();
  l.pause->_completeModel.resumeButton = MakeButton("Resume", l.levelPause, {0.5f, 0.5f}, {0, 80})->GetComponent<RectTransform>();
  l.pause->_completeModel.restartButton = MakeButton("Restart", l.levelPause, {0.5f, 0.5f}, {-300, -120})->GetComponent<RectTransform>();
  l.pause->_completeModel.homeButton = MakeButton("Home", l.levelPause, {0.5f, 0.5f}, {300, -120})->GetComponent<RectTransform>();
  // A desktop player leaves the game from here as from the menu's Exit.
  MakeButton("Quit", l.levelPause, {0.5f, 0.5f}, {0, -300})->onClick.AddListener([] { Application::Quit(); });
  // The keys beside the buttons, clear of them down to a 5:4 screen.
  auto* keys = l.levelPause->AddComponent<KeyList>();
  for (float side : {-1.0f, 1.0f}) {
    RectTransform* column = Rect(side < 0 ? "PauseKeys" : "PauseKeysMore", l.levelPause, {0.5f, 0.5f},
                                 {side * 625.0f, -110.0f}, {350, 640});
    Text* text = Label(column->gameObject(), "", 22);
    text->set_alignment(TextAnchor::UpperLeft);
    (side < 0 ? keys->left : keys->right) = text;
  }

  // Top down: the title, the level, the results (stars, time and best,
  // coins), then the buttons in one row, high enough to be on the screen
  // while the panel still rises (a player presses at once).
  l.levelComplete = Panel("LevelComplete", root, "LEVEL COMPLETE");
  l.levelComplete->transform()->Find("LevelCompleteTitle")->GetComponent<RectTransform>()->set_anchoredPosition({0, 400});
  l.complete = l.levelComplete->AddComponent<CompleteController>();
  l.complete->_completeModel.nextButton = MakeButton("Next", l.levelComplete, {0.5f, 0.5f}, {0, -160})->GetComponent<RectTransform>();
  l.complete->_completeModel.restartButton = MakeButton("Restart", l.levelComplete, {0.5f, 0.5f}, {-320, -160})->GetComponent<RectTransform>();
  l.complete->_completeModel.homeButton = MakeButton("Home", l.levelComplete, {0.5f, 0.5f}, {320, -160})->GetComponent<RectTransform>();
  MakeButton("SkipLevel", l.levelComplete, {0.5f, 0.5f}, {0, -300}, {360, 110}, "Skip Level");
  l.dialogLevelText = Rect("CompleteLevelNumber", l.levelComplete, {0.5f, 0.5f}, {0, 300}, {900, 100})->gameObject();
  Label(l.dialogLevelText, "1", 72);
  BuildResultsBoard(l.levelComplete);

  l.levelFail = Panel("LevelFail", root, "LEVEL FAILED");
  l.fail = l.levelFail->AddComponent<FailController>();
  l.fail->_failModel.restartButton = MakeButton("Restart", l.levelFail, {0.5f, 0.5f}, {-300, -60})->GetComponent<RectTransform>();
  l.fail->_failModel.homeButton = MakeButton("Home", l.levelFail, {0.5f, 0.5f}, {300, -60})->GetComponent<RectTransform>();
  Button* skipFailed = MakeButton("SkipFailedLevel", l.levelFail, {0.5f, 0.5f}, {0, -260}, {420, 110}, "Skip (video)");
  l.skipFailedLevel = skipFailed->gameObject();
  l.skipFailedLevel->SetActive(false);

  // The skip actions live on the complete panel's controller, open or not.
  l.levelComplete->transform()->Find("SkipLevel")->gameObject()->GetComponent<Button>()->onClick.AddListener(
      l.complete, &CompleteController::skipLevel);
  skipFailed->onClick.AddListener(l.complete, &CompleteController::skipfailedLevel);

  auto wire = [](GameObject* panel, const char* name, auto* target, auto method) {
    panel->transform()->Find(name)->gameObject()->GetComponent<Button>()->onClick.AddListener(target, method);
  };
  wire(l.levelPause, "Resume", l.pause, &PauseController::ResumePressed);
  wire(l.levelPause, "Restart", l.pause, &PauseController::RestartPressed);
  wire(l.levelPause, "Home", l.pause, &PauseController::HomePressed);
  wire(l.levelComplete, "Next", l.complete, &CompleteController::NextPressed);
  wire(l.levelComplete, "Restart", l.complete, &CompleteController::RestartPressed);
  wire(l.levelComplete, "Home", l.complete, &CompleteController::HomePressed);
  wire(l.levelFail, "Restart", l.fail, &FailController::RestartPressed);
  wire(l.levelFail, "Home", l.fail, &FailController::HomePressed);
  AddPanelSlideIn(l.levelComplete);
  AddPanelSlideIn(l.levelFail);
  for (GameObject* panel : {l.levelPause, l.levelComplete, l.levelFail}) panel->SetActive(false);

  // Keys and pads work the panels and any dialog over them; the driving
  // interface never takes the focus, since the arrows drive the bus.
  root->AddComponent<FocusNavigator>()->ignore.reset(l.gameplayUI);
  l.levelPause->transform()->Find("Resume")->gameObject()->AddComponent<KeyboardFirst>();
  l.levelComplete->transform()->Find("Next")->gameObject()->AddComponent<KeyboardFirst>();
  l.levelFail->transform()->Find("Restart")->gameObject()->AddComponent<KeyboardFirst>();
}

// On top of everything, and a raycast target, so nothing below takes a tap
// (a second Next included) while it is up.
void BuildLoadingCanvas(Layout& l) {
  Canvas* canvas = Canvas::Create("LoadingCanvas", 100);
  l.loadingCanvas = canvas->gameObject();
  GameObject* sheet = FullScreen("LoadingSheet", l.loadingCanvas)->gameObject();
  sheet->AddComponent<Image>()->set_color(Color{0.05f, 0.05f, 0.1f, 1.0f});
  Label(Rect("LoadingText", l.loadingCanvas, {0.5f, 0.5f}, {0, 0}, {800, 160})->gameObject(), "Loading...", 80);
  l.loadingCanvas->SetActive(false);
}

void BuildCameras(Layout& l) {
  l.followCamera = GameObject::Create(std::string(FollowCamera::kObjectName));
  auto* follow = l.followCamera->AddComponent<FollowCamera>();
  GameObject* eye = GameObject::Create("MainCamera");
  eye->transform()->SetParent(l.followCamera->transform(), false);
  eye->set_tag("MainCamera");
  eye->AddComponent<Camera>();
  eye->AddComponent<AudioListener>();
  eye->AddComponent<LayerCullingScript>();
  // The rear view: the chase position mirrored through the point the camera
  // looks at, looking back over the vehicle.
  float back = follow->distance;
  float up = follow->height - follow->offsetY;
  float slant = std::sqrt(back * back + up * up);
  Vector3 mirror{0, 2 * back * up / slant, 2 * back * back / slant};
  Vector3 look{0, -(back * up + up * back) / slant, -(back * back - up * up) / slant};
  l.backCam = GameObject::Create("BackCam");
  l.backCam->transform()->SetParent(l.followCamera->transform(), false);
  l.backCam->transform()->set_localPosition(mirror);
  l.backCam->transform()->set_localRotation(Quaternion::LookRotation(look));
  l.normalCam = GameObject::Create("NormalCam");

  // A mirror view above the vehicle, for when the game turns its rear view on.
  GameObject* rearView = GameObject::Create("RearViewCamera");
  rearView->transform()->SetParent(l.followCamera->transform(), false);
  rearView->transform()->set_localPosition({0, follow->height, 0});
  rearView->transform()->set_localRotation(Quaternion::LookRotation({0, -0.3f, -1}));
  rearView->AddComponent<Camera>()->depth = 1.0f;
  GameObject::Create("BackCamSwitch")->AddComponent<BackCam>()->backCam = rearView;

  // The front camera is put on the vehicle's body when switched on; its eye
  // sits ahead of the windscreen (VehicleViews places it per vehicle).
  l.frontCamera = GameObject::Create("FrontViewerCamera");
  l.cockpitEye = GameObject::Create("CockpitEye");
  l.cockpitEye->transform()->SetParent(l.frontCamera->transform(), false);
  l.cockpitEye->AddComponent<Camera>();
  // The cab's rear-view mirror: a camera at the back of the vehicle looking
  // back, drawn over the windscreen view at the top of the road, as a mirror.
  GameObject* mirrorCamera = GameObject::Create("MirrorCamera");
  mirrorCamera->transform()->SetParent(l.frontCamera->transform(), false);
  mirrorCamera->transform()->set_localPosition({0, 2.6f, -6.2f});
  mirrorCamera->transform()->set_localRotation(Quaternion::Euler(8.0f, 180.0f, 0.0f));
  auto* mirrorView = mirrorCamera->AddComponent<Camera>();
  mirrorView->rect = {0.36f, 0.6f, 0.28f, 0.13f};
  mirrorView->mirrorImage = true;
  mirrorView->depth = 2.0f;
  mirrorView->farClipPlane = 300.0f;
  l.frontCamera->SetActive(false);
}

void BuildSoundsAndEffects(Layout& l) {
  l.music = GameObject::Create("GPmusic");
  auto* music = l.music->AddComponent<AudioSource>();
  music->playOnAwake = false;
  music->loop = true;
  music->group = AudioGroup::Music;
  music->set_volume(0.5f);
  music->set_clip(ClipLibrary::Get("gameplay_music"));

  l.completeSound = GameObject::Create("CompleteSound");
  l.completeSound->AddComponent<AudioSource>()->set_clip(ClipLibrary::Get("level_success"));
  l.completeSound->SetActive(false);

  // The menu's sound object plays on here; a run that starts in a level makes it.
  AddSoundManager();
  AddWhooshPlayer();  // for the panels that slide in

  auto* sounds = GameObject::Create("PlayerSounds")->AddComponent<PlayerSounds>();
  sounds->reverseSoundClip = ClipLibrary::Get("reverse_beep");
  sounds->BackCam = l.backCam;
  sounds->normalCam = l.normalCam->transform();

  l.particles = GameObject::Create("FinishParticles");
  auto* particles = l.particles->AddComponent<ParticleSystem>();
  particles->loop = false;
  particles->duration = 3.0f;
  particles->startColor = Color{1.0f, 0.85f, 0.2f, 1.0f};
  l.particles->SetActive(false);
}

// The entry the controller will pick from a list of `count`: the stored
// selection, clamped as it clamps it.
int Chosen(int index, size_t count) { return Mathf::Clamp(index, 0, static_cast<int>(count) - 1); }

// The scene plays one level with one vehicle, so it builds only those two
// templates: the lists keep one entry per level and vehicle, in order, and the
// rest of them stay empty. Templates of earlier loads that are not wanted now
// are freed with their meshes and materials, so memory holds one level
// however far the player gets.
void FillTemplates(GameplayModel& model) {
  const ContentSet* content = Content();
  if (!content) {
    Log::Error("Gameplay: the level and vehicle content could not be read; the scene has nothing to spawn");
    return;
  }
  std::vector<std::string> keep;
  const auto& vehicles = content->vehicles;
  model.vehicles.assign(vehicles.size(), nullptr);
  if (!vehicles.empty()) {
    int v = Chosen(PlayerPrefs::GetInt(PrefKeys::SelectVehicleID, 0), vehicles.size());
    keep.push_back(VehicleTemplateKey(vehicles[v]));
    Templates::Release("Vehicle ", keep);
    if (GameObject* t = BuildVehicleTemplate(vehicles[v], DecorateVehicle)) model.vehicles[v] = t->transform();
  }

  struct ModeList {
    GameMode mode;
    std::vector<Ref<LevelModel>>* list;
    int selected;
  };
  const ModeList lists[] = {
      {GameMode::Classic, &model.levelModels,
       PlayerPrefs::GetInt(PrefKeys::SelectedLevel, GameConstants::SelectedLevel)},
      {GameMode::Pro, &model.prolevelModels,
       PlayerPrefs::GetInt(PrefKeys::SelectedProLevel, GameConstants::SelectedProLevel)},
      {GameMode::Reverse, &model.reverselevelModels, GameConstants::ReverseLevel - 1},
  };
  const LevelData* wanted = nullptr;
  Ref<LevelModel>* slot = nullptr;
  for (const ModeList& m : lists) {
    const auto& levels = content->Levels(m.mode);
    m.list->assign(levels.size(), nullptr);
    if (static_cast<int>(m.mode) == GameConstants::ModeID && !levels.empty()) {
      int index = Chosen(m.selected, levels.size());
      wanted = &levels[index];
      slot = &(*m.list)[index];
    }
  }
  keep.clear();
  if (wanted) keep.push_back(LevelTemplateKey(*wanted));
  Templates::Release("Level ", keep);
  if (!wanted) return;
  if (GameObject* t = BuildLevelTemplate(*wanted, DecorateLevel)) *slot = t->GetComponent<LevelModel>();
}

}  // namespace

void BuildGameplayScene() {
  Layout l;
  KeyBindings::Load();
  BuildGameplayCanvas(l);
  BuildPanels(l);
  BuildLoadingCanvas(l);
  BuildCameras(l);
  BuildSoundsAndEffects(l);
  BuildDrivingHud(l.gameplayUI, l.levelFail);
  BuildGameplayLight();
  GameObject::Create("EventsManager")->AddComponent<EventsManager>();

  GameObject* ui = GameObject::Create("UIController");
  auto* model = ui->AddComponent<UIModel>();
  model->gameplayUI = l.gameplayGroup;
  model->gameplayButtons = l.buttonsGroup;
  model->levelPause = l.levelPause;
  model->levelComplete = l.levelComplete;
  model->levelFail = l.levelFail;
  auto* uiController = ui->AddComponent<UIController>();
  uiController->_uiModel = model;
  uiController->selectedLevel = l.levelLabel;
  uiController->dialogLevelText = l.dialogLevelText;
  uiController->steering = l.steering;
  uiController->arrows = l.arrows;
  l.pauseButton->onClick.AddListener(uiController, &UIController::ShowLevelPause);
  l.controlArrows->onClick.AddListener(uiController, &UIController::ChangeController, 0);
  l.controlSteering->onClick.AddListener(uiController, &UIController::ChangeController, 1);
  l.complete->loadingCanvas = l.loadingCanvas;
  l.fail->loadingCanvas = l.loadingCanvas;

  // Last: its creation spawns the level and the vehicle into the scene above.
  GameObject* root = GameObject::Create("GameplayController");
  auto* gameplayModel = root->AddComponent<GameplayModel>();
  gameplayModel->vehicleFollowCamera = l.followCamera->GetComponent<FollowCamera>();
  FillTemplates(*gameplayModel);
  auto* controller = root->AddComponent<GameplayController>();
  controller->_gameplayModel = gameplayModel;
  controller->_uiController = uiController;
  controller->gameplayUI = l.gameplayUI;
  controller->skipfailedLevelbtn = l.skipFailedLevel;
  controller->FailText = l.failText;
  controller->CompleteText = l.completeText;
  controller->GPmusic = l.music;
  controller->CompleteSound = l.completeSound;
  controller->LoadingCanvas = l.loadingCanvas;
  controller->steering = l.steering;
  controller->arrows = l.arrows;
  controller->FrontViewerCamera = l.frontCamera;
  controller->MyPartical = l.particles;
  auto* views = GameObject::Create("CameraViews")->AddComponent<VehicleViews>();
  views->controller = controller;
  views->cockpitEye = l.cockpitEye->transform();
  l.cabView->frontCamera = l.frontCamera;
  l.changeCamera->onClick.AddListener(views, &VehicleViews::Next);

  auto* desktop = GameObject::Create("DesktopControls")->AddComponent<DesktopControls>();
  // The keys and pads reach the vehicle through the panel's link, and
  // nowhere else.
  auto* driving = desktop->gameObject()->AddComponent<PlayerControls>();
  driving->gameplay = controller;
  for (DashboardButton* dash : l.dashboard) {
    if (dash->_buttonType == ButtonType::GearUp) driving->reverseGear = dash;
    if (dash->_buttonType == ButtonType::GearDown) driving->driveGear = dash;
    desktop->dashboard.emplace_back(dash);
  }
  l.panel->link = driving;
  desktop->cameraButton = l.changeCamera;
  desktop->introHint = l.introHint;
  desktop->pause = l.pause;
  desktop->touchControls = l.touchControls;
  desktop->pauseButton = l.pauseButton;
  desktop->pausePanel = l.levelPause;
  desktop->resumeButton = l.levelPause->transform()->Find("Resume")->gameObject()->GetComponent<Button>();
  auto* modes = desktop->gameObject()->AddComponent<ControlModeButtons>();
  modes->arrows = l.controlArrows->GetComponent<Image>();
  modes->wheel = l.controlSteering->GetComponent<Image>();
}

}  // namespace busway
