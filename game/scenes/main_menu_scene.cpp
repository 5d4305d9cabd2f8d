#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/ui.h"
#include "game/audio/sound_manager.h"
#include "game/menus/daily_notification.h"
#include "game/menus/desktop_settings.h"
#include "game/menus/level_selection.h"
#include "game/menus/level_stars.h"
#include "game/menus/main_menu_script.h"
#include "game/menus/rewarded_ad_button.h"
#include "game/presentation/presentation_kit.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/garage_builder.h"
#include "game/scenes/rating_dialog_builder.h"
#include "game/scenes/ui_kit.h"
#include "game/menus/controls_panel.h"
#include "game/state/key_bindings.h"
#include "game/state/game_constants.h"
#include "game/state/scene_loader.h"

namespace busway {
namespace {

using namespace UiKit;
using Menu = MainMenuScript;

constexpr int kLevelsPerPanel = 40;
constexpr int kLevelColumns = 8;
constexpr Color kLockColor{0.02f, 0.03f, 0.06f, 0.72f};
// Deep enough amber for the white numbers and captions on it to read.
constexpr Color kLevelColor{0.85f, 0.45f, 0.05f, 1.0f};
constexpr Color kStarColor{1.0f, 0.97f, 0.70f, 1.0f};  // pale gold: it reads on the amber button
constexpr Color kOnColor{0.35f, 0.90f, 0.45f, 1.0f};
constexpr Color kOffColor{1.0f, 0.62f, 0.62f, 1.0f};  // light, to read on the blue switch
constexpr Color kOverlayPanel{0.08f, 0.10f, 0.16f, 0.94f};

Button* Bind(Button* button, Menu* menu, void (Menu::*handler)()) {
  button->onClick.AddListener(menu, handler);
  return button;
}

// Escape presses the marked back control; the focus starts on the marked first one.
Button* MarkBack(Button* button) {
  button->gameObject()->AddComponent<KeyboardBack>();
  return button;
}
Button* MarkFirst(Button* button) {
  button->gameObject()->AddComponent<KeyboardFirst>();
  return button;
}

Text* Title(GameObject* panel, const std::string& name, const std::string& text, Vector2 position) {
  Text* title = AddText(panel, name, text, position, {900, 130}, 88);
  title->set_bold(true);
  return title;
}

// The main panel lies over the garage: no background of its own, and the
// garage's controls join it (BuildGarage finds it by name). The left column
// stays clear of the top-left banner and of the garage's arrows.
GameObject* BuildMainPanel(GameObject* canvas, Menu* menu, GameObject* sound) {
  RectTransform* rect = RectTransform::Create("Mainmenu", canvas);
  rect->Stretch();
  GameObject* panel = rect->gameObject();
  AddText(panel, "Title", "BUSWAY", {-500, 330}, {640, 150}, 120)->set_bold(true);
  Button* play = MarkFirst(Bind(AddButton(panel, "Play", "PLAY", {-500, 170}, kGoColor, {400, 130}), menu,
                                &Menu::onPlayPressed));
  // On the way to the levels: the progress read again, and an interstitial.
  auto* unlock = play->gameObject()->AddComponent<UnlockLevels>();
  unlock->soundManager = sound;
  play->onClick.AddListener(unlock, &UnlockLevels::unlockLevels);
  Bind(AddButton(panel, "Settings", "SETTINGS", {-500, 20}, kPlainColor, {400, 110}), menu, &Menu::OnSettingsPressed);
  AddButton(panel, "RateUs", "RATE US", {-500, -120}, kPlainColor, {400, 110});
  MarkBack(Bind(AddButton(panel, "Exit", "EXIT", {-780, -470}, kBackColor, {240, 90}), menu, &Menu::onExitPressed));
  return panel;
}

GameObject* BuildModePanel(GameObject* canvas, Menu* menu) {
  GameObject* panel = AddPanel(canvas, "ModeSelec", kOverlayPanel);
  Title(panel, "ModeTitle", "SELECT MODE", {0, 330});
  struct Mode {
    const char* name;
    const char* caption;
    const char* note;
    Color color;
    float x;
    void (Menu::*handler)();
  } modes[] = {{"Classic", "CLASSIC", "To the finish, clean", kGoColor, -520, &Menu::onClassicMClicked},
               {"Pro", "PRO", "Tighter routes", kLevelColor, 0, &Menu::onProMClicked},
               {"Reverse", "REVERSE", "Backing all the way", kPlainColor, 520, &Menu::onReverseMClicked}};
  for (const Mode& m : modes) {
    Button* button = Bind(AddButton(panel, m.name, m.caption, {m.x, 20}, m.color, {440, 260}, 64), menu, m.handler);
    button->transform()->GetChild(0)->gameObject()->GetComponent<RectTransform>()->set_anchoredPosition({0, 24});
    AddText(button->gameObject(), "Note", m.note, {0, -70}, {420, 60}, 30)->set_raycastTarget(false);
    if (m.x < 0) MarkFirst(button);
  }
  MarkBack(Bind(AddButton(panel, "ModeBack", "BACK", {0, -360}, kBackColor, {320, 100}), menu,
                &Menu::onModeSelecBackpressed));
  panel->SetActive(false);
  return panel;
}

// One button per level: child 0 its number, child 1 its lock overlay. Eight
// to a row, level 1 at the top left.
GameObject* BuildLevelPanel(GameObject* canvas, Menu* menu, const std::string& name, const std::string& title,
                            GameObject* cover, std::vector<Ref<GameObject>>& buttons, int mode) {
  GameObject* panel = AddPanel(canvas, name, kPanelColor);
  Title(panel, name + "Title", title, {0, 410});
  auto* numbering = panel->AddComponent<createLevel>();
  for (int i = 0; i < kLevelsPerPanel; ++i) {
    int column = i % kLevelColumns, row = i / kLevelColumns;
    Vector2 at{-700.0f + 200.0f * static_cast<float>(column), 270.0f - 150.0f * static_cast<float>(row)};
    Button* button = AddButton(panel, "Level" + createLevel::Label(i + 1), "", at, kLevelColor, {170, 126});
    GameObject* o = button->gameObject();
    // The kit's caption becomes the number; the lock goes over it.
    GameObject* label = o->transform()->GetChild(0)->gameObject();
    label->set_name("Number");
    label->GetComponent<RectTransform>()->set_anchoredPosition({0, 14});
    label->GetComponent<RectTransform>()->set_sizeDelta({170, 90});
    label->GetComponent<Text>()->set_fontSize(56);
    label->GetComponent<Text>()->set_bold(true);
    Image* lock = AddImage(o, "Lock" + createLevel::Label(i + 1), {0, 0}, {170, 126}, kLockColor);
    lock->set_raycastTarget(false);
    AddText(lock->gameObject(), "LockText", "LOCKED", {0, -40}, {170, 36}, 28)->set_raycastTarget(false);
    // Child 2: the stars the level earned, under the number.
    auto* stars = o->AddComponent<LevelStars>();
    stars->mode = mode;
    stars->level = i + 1;
    stars->starsText = AddText(o, "Level" + createLevel::Label(i + 1) + "Stars", "", {0, -34}, {170, 56}, 38);
    stars->starsText->set_color(kStarColor);
    stars->starsText->set_raycastTarget(false);
    stars->starsText->gameObject()->SetActive(false);
    auto* selection = o->AddComponent<LevelSelection>();
    selection->loadingCanvas = cover;
    button->onClick.AddListener(selection, &LevelSelection::Levelselection);
    numbering->levels.push_back(o);
    buttons.push_back(o);
  }
  // Clear of the grid above and of the window's edge below on a 16:9 screen, the shortest the menu gets.
  MarkBack(Bind(AddButton(panel, "LevelsBack", "BACK", {0, -458}, kBackColor, {320, 96}), menu,
                &Menu::onLevSelecBackpressed));
  panel->SetActive(false);
  return panel;
}

// One row of the desktop column: its caption at the left, then `build` lays
// out its controls to the right.
template <class Build>
void SettingsRow(GameObject* box, const std::string& caption, float y, Build&& build) {
  AddText(box, caption + "Caption", caption, {160, y}, {300, 100}, 40)->set_alignment(TextAnchor::MiddleLeft);
  build(y);
}

// Music and effects volumes, full screen, window size and vsync, in a column
// beside the game's own settings.
void BuildDesktopSettings(GameObject* box) {
  auto* settings = box->AddComponent<DesktopSettings>();
  using DS = DesktopSettings;
  auto value = [&](const std::string& name, float x, float y, float width) {
    Text* t = AddText(box, name, "", {x, y}, {width, 100}, 44);
    t->set_bold(true);
    return t;
  };
  auto small = [&](const std::string& name, const char* label, float x, float y, void (DS::*handler)()) {
    Button* b = AddButton(box, name, label, {x, y}, kPlainColor, {90, 90}, 52);
    b->onClick.AddListener(settings, handler);
    return b;
  };
  auto volume = [&](const char* name, const char* caption, float y, Ref<Text>& shown, Ref<Button>& downButton,
                    Ref<Button>& upButton, void (DS::*down)(), void (DS::*up)()) {
    SettingsRow(box, caption, y, [&](float row) {
      downButton = small(std::string(name) + "Down", "-", 405, row, down);
      shown = value(std::string(name) + "Volume", 545, row, 170);
      upButton = small(std::string(name) + "Up", "+", 685, row, up);
    });
  };
  volume("Music", "MUSIC", 215, settings->musicValue, settings->musicDown, settings->musicUp, &DS::MusicDown,
         &DS::MusicUp);
  volume("Effects", "EFFECTS", 95, settings->effectsValue, settings->effectsDown, settings->effectsUp,
         &DS::EffectsDown, &DS::EffectsUp);
  auto toggle = [&](const char* name, const char* caption, float y, Ref<Text>& shown, void (DS::*handler)(),
                    float width) {
    SettingsRow(box, caption, y, [&](float row) {
      Button* b = AddButton(box, name, "", {415 + width / 2, row}, kPlainColor, {width, 96});
      b->onClick.AddListener(settings, handler);
      shown = AddText(b->gameObject(), std::string(name) + "Value", "", {0, 0}, {width, 96}, 40);
      shown->set_raycastTarget(false);
    });
  };
  toggle("Fullscreen", "FULL SCREEN", -25, settings->fullscreenValue, &DS::ToggleFullscreen, 160);
  toggle("WindowSize", "WINDOW", -145, settings->windowSizeValue, &DS::NextWindowSize, 300);
  toggle("VSync", "VSYNC", -265, settings->vsyncValue, &DS::ToggleVSync, 300);  // room for "not available"
  toggle("Adverts", "ADVERTS", -385, settings->advertsValue, &DS::ToggleAdverts, 160);
}

GameObject* BuildSettings(GameObject* canvas, Menu* menu) {
  GameObject* panel = AddPanel(canvas, "SettingBG", kShadeColor);
  // Wide enough to hide the main panel's title behind it, with room under the last row.
  GameObject* box = AddImage(panel, "SettingsBox", {0, -20}, {1700, 930}, kBoxColor)->gameObject();
  Title(box, "SettingsTitle", "SETTINGS", {0, 340});
  // The game's own settings on the left, the desktop's on the right.
  constexpr float kLeft = -390;
  Button* sound = MarkFirst(
      Bind(AddButton(box, "Sound", "SOUND", {kLeft, 215}, kPlainColor, {560, 110}), menu, &Menu::OnSoundPressed));
  GameObject* s = sound->gameObject();
  s->transform()->GetChild(0)->gameObject()->GetComponent<RectTransform>()->set_anchoredPosition({-90, 0});
  Text* on = AddText(s, "SoundON", "ON", {190, 0}, {160, 110}, 48);
  Text* off = AddText(s, "SoundOff", "OFF", {190, 0}, {160, 110}, 48);
  for (Text* t : {on, off}) {
    t->set_bold(true);
    t->set_raycastTarget(false);
  }
  on->set_color(kOnColor);
  off->set_color(kOffColor);
  off->gameObject()->SetActive(false);
  menu->SoundON = on->gameObject();
  menu->SoundOff = off->gameObject();
  Bind(AddButton(box, "PrivacyPolicy", "PRIVACY POLICY", {kLeft, 75}, kPlainColor, {560, 110}), menu,
       &Menu::PrivacyPolicy);
  Bind(AddButton(box, "MoreGames", "MORE GAMES", {kLeft, -65}, kPlainColor, {560, 110}), menu, &Menu::MoregamesPressed);
  AddButton(box, "Controls", "CONTROLS", {kLeft, -205}, kPlainColor, {560, 110});
  BuildDesktopSettings(box);
  // Under the game's own column: the desktop column runs to the bottom.
  Button* back = AddButton(box, "SettingsBack", "BACK", {kLeft, -345}, kBackColor, {320, 100});
  Bind(back, menu, &Menu::OnSettingsBackPressed);
  Bind(back, menu, &Menu::OnSettingBackPressed);
  MarkBack(back);
  panel->SetActive(false);
  return panel;
}

Button* FindButton(GameObject* root, std::string_view name);

// Every action of the controls table in three columns, each row a control
// that waits for the key to bind; reset and back below.
GameObject* BuildControlsPanel(GameObject* canvas, GameObject* settings) {
  GameObject* panel = AddPanel(canvas, "ControlsPanel", kShadeColor);
  GameObject* box = AddImage(panel, "ControlsBox", {0, -20}, {1700, 950}, kBoxColor)->gameObject();
  Title(box, "ControlsTitle", "CONTROLS", {0, 360});
  auto* controls = box->AddComponent<ControlsPanel>();
  constexpr int kRowsPerColumn = 9;
  const auto& table = KeyBindings::Table();
  for (size_t i = 0; i < table.size(); ++i) {
    float x = -505.0f + 505.0f * static_cast<float>(i / kRowsPerColumn);
    float y = 230.0f - 64.0f * static_cast<float>(i % kRowsPerColumn);
    Button* row = AddButton(box, std::string("Key") + table[i].name, "", {x, y}, kPlainColor, {490, 58}, 24);
    row->onClick.AddListener(controls, &ControlsPanel::Listen, static_cast<int>(i));
    controls->rows.emplace_back(row->GetComponentInChildren<Text>(true));
    if (i == 0) MarkFirst(row);
  }
  controls->status = AddText(box, "ControlsStatus", "", {0, -335}, {1400, 50}, 30);
  AddButton(box, "ControlsReset", "DEFAULTS", {-220, -405}, kPlainColor, {320, 80})
      ->onClick.AddListener(controls, &ControlsPanel::ResetToDefaults);
  Button* back = MarkBack(AddButton(box, "ControlsBack", "BACK", {220, -405}, kBackColor, {320, 80}));
  back->onClick.AddListener([panel = Ref<GameObject>(panel), settings = Ref<GameObject>(settings)] {
    if (panel) panel->SetActive(false);
    if (settings) settings->SetActive(true);
  });
  if (Button* open = FindButton(settings, "Controls")) {
    open->onClick.AddListener([panel = Ref<GameObject>(panel), settings = Ref<GameObject>(settings)] {
      if (settings) settings->SetActive(false);
      if (panel) panel->SetActive(true);
    });
  }
  panel->SetActive(false);
  return panel;
}

GameObject* BuildQuitPanel(GameObject* canvas, Menu* menu) {
  GameObject* panel = AddPanel(canvas, "QuitPanel", kShadeColor);
  GameObject* box = AddImage(panel, "QuitBox", {0, 0}, {900, 480}, kBoxColor)->gameObject();
  Title(box, "QuitTitle", "QUIT THE GAME?", {0, 110});
  auto* exit = box->AddComponent<Exit>();
  AddButton(box, "QuitYes", "QUIT", {-200, -110}, kBackColor, {320, 110})->onClick.AddListener(exit, &Exit::exit);
  MarkFirst(MarkBack(
      Bind(AddButton(box, "QuitNo", "STAY", {200, -110}, kGoColor, {320, 110}), menu, &Menu::OnQuitNoPressed)));
  panel->SetActive(false);
  return panel;
}

// Over everything else in the canvas, so nothing is pressed while it is up.
GameObject* BuildLoadingCover(GameObject* canvas) {
  GameObject* cover = AddPanel(canvas, "MenuLoading", kPanelColor);
  AddText(cover, "MenuLoadingTitle", "BUSWAY", {0, 160}, {1400, 200}, 140)->set_bold(true);
  AddImage(cover, "MenuLoadingBar", {0, -120}, {900, 40}, {0.95f, 0.75f, 0.15f, 1});
  AddText(cover, "MenuLoadingText", "Loading...", {0, -220}, {900, 80}, 48);
  cover->SetActive(false);
  return cover;
}

GameObject* BuildMenuMusic() {
  GameObject* music = GameObject::Create("MenuMusic");
  auto* source = music->AddComponent<AudioSource>();
  source->set_clip(ClipLibrary::Get("menu_music"));
  source->loop = true;
  source->group = AudioGroup::Music;
  source->playOnAwake = false;  // the menu starts it when the sound switch is on
  return music;
}

// A control the garage or the rating dialog laid out, anywhere under root.
Button* FindButton(GameObject* root, std::string_view name) {
  for (Button* b : root->GetComponentsInChildren<Button>(true)) {
    if (b->gameObject()->name() == name) return b;
  }
  return nullptr;
}

// Panels rise a little into place as they open, short enough that a player
// who presses at once still finds every control on the screen; the play
// control shines, the coin control pulses and paid coins fly to the counter.
void AddMenuMotion(GameObject* root, MainMenuScript& menu) {
  for (GameObject* panel : {menu.ModeSelec.get(), menu.ClassicLevels.get(), menu.ProLevels.get(),
                            menu.ReverseLevels.get()}) {
    AddPanelSlideIn(panel, -40.0f, 0.3f);
  }
  for (auto [panel, box] : {std::pair{menu.SettingBG.get(), "SettingsBox"}, std::pair{menu.quitPanel.get(), "QuitBox"}}) {
    if (Transform* t = panel ? panel->transform()->Find(box) : nullptr) AddPanelSlideIn(t->gameObject(), -120.0f, 0.3f);
  }
  if (Button* play = FindButton(root, "Play")) AddButtonShine(play->gameObject());
  Button* getCoins = FindButton(root, "GetCoins");
  if (!getCoins) return;
  AddButtonPulse(getCoins->gameObject());
  for (Text* text : root->GetComponentsInChildren<Text>(true)) {
    if (text->gameObject()->name() == "CoinsText") {
      AddCoinBurst(getCoins->gameObject(), text->GetComponent<RectTransform>(), 10);
      break;
    }
  }
}

}  // namespace

// The main menu: the garage behind a transparent main panel, the mode
// selection, one level panel per mode, settings, the quit panel, the rating
// dialog and the loading cover that hides the first two seconds.
void BuildMainMenuScene() {
  GameObject* sound = AddSoundManager();
  GameObject* music = BuildMenuMusic();

  Canvas* canvas = Canvas::Create("MainMenuCanvas");
  // Desktop screens are 16:9 or narrower: fit the width, so nothing at the
  // sides leaves a 4:3 screen.
  canvas->set_matchWidthOrHeight(0.0f);
  GameObject* root = canvas->gameObject();
  auto* menu = root->AddComponent<MainMenuScript>();
  menu->LoadConfig(Application::setting("config", "data/config.json"));
  menu->SoundManager = sound;
  menu->MenuMusic = music;
  menu->MainMenuCanvs = root;

  menu->Mainmenu = BuildMainPanel(root, menu, sound);
  menu->GarageCamera = BuildGarage(root);
  menu->ModeSelec = BuildModePanel(root, menu);
  GameObject* cover = BuildLoadingCover(root);  // the level buttons show it; moved on top below
  menu->ClassicLevels =
      BuildLevelPanel(root, menu, "ClassicLevels", "CLASSIC LEVELS", cover, menu->level, kModeClassic);
  menu->ProLevels = BuildLevelPanel(root, menu, "ProLevels", "PRO LEVELS", cover, menu->proLevel, kModePro);
  menu->ReverseLevels =
      BuildLevelPanel(root, menu, "ReverseLevels", "REVERSE LEVELS", cover, menu->ReverseLevel, kModeReverse);
  menu->SettingBG = BuildSettings(root, menu);
  menu->quitPanel = BuildQuitPanel(root, menu);
  GameObject* controlsPanel = BuildControlsPanel(root, menu->SettingBG.get());

  GameObject* rating = BuildRatingDialog(root);
  if (Button* rateUs = FindButton(root, "RateUs")) {
    rateUs->onClick.AddListener([ref = Ref<GameObject>(rating)] {
      if (ref) ref->SetActive(true);
    });
  }
  if (Button* getCoins = FindButton(root, "GetCoins")) {
    getCoins->onClick.AddListener(menu, &Menu::getHundredCoins);
    getCoins->gameObject()->AddComponent<RewardedAdButton>()->button = getCoins;
  }
  if (Button* play = FindButton(root, "PlayBtn")) play->onClick.AddListener(menu, &Menu::onPlayPressed);
  for (const char* name : {"NoThanks", "RateLater", "ThanksOk"}) {
    if (Button* b = FindButton(root, name)) b->gameObject()->AddComponent<KeyboardBack>();
  }

  cover->transform()->SetAsLastSibling();
  menu->loadingCanvas = cover;
  AddMenuMotion(root, *menu);

  AddDailyNotification(root);
  auto* navigator = root->AddComponent<FocusNavigator>();
  controlsPanel->GetComponentInChildren<ControlsPanel>(true)->navigator = navigator;

  // Every press in the menu clicks, as its own handler does for most of them
  // (a second Play in the same frame restarts the same click: one sound). The
  // sound switch keeps its own rule: it clicks when it turns sound off only.
  for (Button* b : root->GetComponentsInChildren<Button>(true)) {
    if (b->gameObject()->name() != "Sound") b->onClick.AddListener(menu, &Menu::PressClick);
  }
}

}  // namespace busway
