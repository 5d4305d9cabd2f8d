/*
 * Builds the 3D garage and its menu controls in one pass, then hands back the camera object. The
 * vehicle list is loaded once and passed to the showroom, shop and offer steps, which each walk it
 * in the same order, so one index means the same vehicle in the models, the shop entries and the
 * offer pictures. The steps share a single BusSelection, filling its fields with the objects they
 * create and binding buttons to its handlers. Sibling order matters: the offer is added to the
 * canvas after the panel it must cover.
 */
#include "game/scenes/garage_builder.h"

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/content/content_loader.h"
#include "game/content/garage_data.h"
#include "game/content/vehicle_figures.h"
#include "game/content/vehicle_builder.h"
#include "game/menus/bus_selection.h"
#include "game/menus/garage_shop.h"
#include "game/menus/garage_scroller.h"
#include "game/menus/show_coins.h"
#include "game/scenes/lock_sprite.h"
#include "game/scenes/ui_kit.h"

namespace busway {
namespace {

const Color kArrowColor{0.15f, 0.45f, 0.85f, 1};
const Color kSelectColor{0.20f, 0.65f, 0.30f, 1};
const Color kDeclineColor{0.60f, 0.20f, 0.20f, 1};
const Color kPanelColor{0.08f, 0.10f, 0.16f, 0.85f};
const Color kCoinColor{1.0f, 0.80f, 0.10f, 1};
const Color kBarBackColor{1.0f, 1.0f, 1.0f, 0.15f};

// The turntable stands at the origin; the camera orbits it on its rig. It
// stands a little to the left of the line to the vehicle, so the vehicle
// shows right of the menu's own column.
const Vector3 kCameraOffset{-3.0f, 4.5f, -15.0f};
// Taken from a point with x = 0, not from kCameraOffset, whose x is -3. The result is (0, -2.9,
// 15), a view straight ahead and slightly down, so the origin stays 3 units to the right of the
// view's axis. Aiming from the real offset would centre the vehicle and undo the shift.
const Vector3 kLookDirection = Vector3{0, 1.6f, 0} - Vector3{0, 4.5f, -15.0f};
const float kModelYaw = 150.0f;  // a three-quarter view of the front

std::string ToLower(std::string text) {
  // std::tolower is only defined for values of unsigned char and EOF, so a plain char that is
  // negative has to be cast first.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Position and scale are local to the parent, so a child follows whatever is later done to the
// parent's transform.
GameObject* Child(GameObject* parent, const std::string& name, const Vector3& position, const Vector3& scale) {
  GameObject* o = GameObject::Create(name);
  o->transform()->SetParent(parent->transform(), false);
  o->transform()->set_localPosition(position);
  o->transform()->set_localScale(scale);
  return o;
}

RectTransform* Box(GameObject* parent, const std::string& name, Vector2 position, Vector2 size, Color color) {
  RectTransform* rect = RectTransform::Create(name, parent);
  rect->set_anchoredPosition(position);
  rect->set_sizeDelta(size);
  rect->gameObject()->AddComponent<Image>()->set_color(color);
  return rect;
}

// Returns at most BusSelection::kVehicleCount vehicles. A failed load is logged and gives an empty
// list; the garage is still built then, with its loops over the vehicles adding nothing.
std::vector<VehicleData> GarageVehicles() {
  std::string path = Application::setting("assets", "data") + "/vehicles.json";
  Loaded<std::vector<VehicleData>> vehicles = LoadVehicles(path);
  if (!vehicles) {
    Log::Error("Garage: no vehicles to show: " + vehicles.error);
    return {};
  }
  // Entries past the limit are dropped from the end, so the ones that stay keep their index. A
  // shorter list is left as it is, not padded.
  if (vehicles.value.size() > BusSelection::kVehicleCount) vehicles.value.resize(BusSelection::kVehicleCount);
  // The value is a member of a local object, which a plain return would copy; std::move lets the
  // vector's storage be handed over.
  return std::move(vehicles.value);
}

// The turntable and one display model per vehicle, only the first shown.
void BuildShowroom(BusSelection& garage, const std::vector<VehicleData>& vehicles) {
  GameObject* root = garage.gameObject();
  auto floor = std::make_shared<Material>("GarageFloor", Color(0.22f, 0.23f, 0.26f));
  auto table = std::make_shared<Material>("Turntable", Color(0.45f, 0.46f, 0.50f));
  Child(root, "GarageFloor", {0, 0, 0}, {60, 1, 60})->AddComponent<MeshRenderer>(PrimitiveType::Plane)
      ->set_sharedMaterial(floor);
  Child(root, "Turntable", {0, 0.05f, 0}, {15, 0.1f, 15})->AddComponent<MeshRenderer>(PrimitiveType::Cylinder)
      ->set_sharedMaterial(table);
  GameObject* models = Child(root, "GarageVehicles", {0, 0.1f, 0}, {1, 1, 1});
  // The yaw is set on the holder, so one setting turns all the models alike and each model keeps
  // its own local rotation.
  models->transform()->set_localEulerAngles({0, kModelYaw, 0});
  for (const VehicleData& v : vehicles) {
    GameObject* model = BuildVehicleModel(v, models->transform());
    // This must run before the push_back below: Bikes is empty only for the first vehicle, so that
    // one is shown and the rest are hidden. Pushing first would hide them all.
    model->SetActive(garage.Bikes.empty());
    garage.Bikes.push_back(model);
  }
  GameObject* click = Child(root, "GarageClick", {0, 0, 0}, {1, 1, 1});
  auto* source = click->AddComponent<AudioSource>();
  // The source is there to be played on demand, so it must not sound by itself when the scene
  // starts.
  source->playOnAwake = false;
  source->set_clip(ClipLibrary::Get("click"));
  garage.SoundManager = click;
}

// The camera is a child of the rig and its offset is local to it, so turning the rig swings the
// camera around the rig's own position. The child is returned, not the rig; the rig is reachable
// as its parent.
GameObject* BuildCamera(GameObject* menuCanvas) {
  GameObject* rig = GameObject::Create("GarageRig");
  GameObject* eye = Child(rig, "GarageCamera", kCameraOffset, {1, 1, 1});
  eye->set_tag("MainCamera");
  eye->transform()->set_localRotation(Quaternion::LookRotation(kLookDirection));
  auto* camera = eye->AddComponent<Camera>();
  camera->set_fieldOfView(GarageScroller::kMaxFieldOfView);
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = {0.10f, 0.12f, 0.17f, 1};
  auto* scroller = eye->AddComponent<GarageScroller>();
  scroller->targetCamera = camera;
  CanvasGroup* group = menuCanvas->GetComponent<CanvasGroup>();
  // An existing group on the canvas is reused, so the scroller fades through the same group as any
  // other user of it; one is added only when there is none.
  scroller->canvasGroup = group ? group : menuCanvas->AddComponent<CanvasGroup>();
  return eye;
}

// Browsing, selection, the lock note and the coins.
void BuildControls(BusSelection& garage, GameObject* panel) {
  Button* prev = UiKit::AddButton(panel, "PrevVehicle", "<", {-840, 0}, kArrowColor, {150, 150});
  // Both arrows call the same handler, and the string bound here is what tells it the direction.
  // The two strings must match what MainMenuButtons expects.
  prev->onClick.AddListener(&garage, &BusSelection::MainMenuButtons, std::string("prevB"));
  Button* next = UiKit::AddButton(panel, "NextVehicle", ">", {840, 0}, kArrowColor, {150, 150});
  next->onClick.AddListener(&garage, &BusSelection::MainMenuButtons, std::string("nextB"));
  garage.PreviousButton = prev->gameObject();
  garage.NextButton = next->gameObject();

  // SELECT then DRIVE, side by side at the bottom right.
  Button* select = UiKit::AddButton(panel, "SelectVehicle", "SELECT", {480, -440}, kArrowColor, {340, 110});
  select->onClick.AddListener(&garage, &BusSelection::onSelectPressed);
  garage.SelectBtn = select->gameObject();
  Button* play = UiKit::AddButton(panel, "PlayBtn", "DRIVE", {810, -440}, kSelectColor, {260, 110});
  // DRIVE selects just as SELECT does. BuildMainMenuScene later finds this button by the name
  // PlayBtn and adds the menu's onPlayPressed as a further listener, so the name is part of the
  // contract.
  play->onClick.AddListener(&garage, &BusSelection::onSelectPressed);
  garage.PlayBtn = play->gameObject();

  // Under the vehicle: one dark box holding the caption and, at its right
  // end, the level number (a sibling drawn over it, so the two come and go
  // apart as the garage asks).
  RectTransform* note = Box(panel, "UnlockTextImage", {225, -300}, {790, 100}, kPanelColor);
  // The caption is placed relative to the box, the number below relative to the panel. The box
  // spans x -170 to 620; the caption is centred at 225 - 75 = 150 and ends at 460, and the number
  // covers 470 to 610, so they don't overlap.
  UiKit::AddText(note->gameObject(), "Caption", "UNLOCKS AT CLASSIC LEVEL", {-75, 0}, {620, 100}, 40)
      ->set_raycastTarget(false);
  Text* needed = UiKit::AddText(panel, "UnlockText", "", {540, -300}, {140, 100}, 64);
  needed->set_bold(true);
  needed->set_color(kCoinColor);
  needed->set_raycastTarget(false);
  garage.UnlockTextImage = note->gameObject();
  garage.UnlockText = needed->gameObject();

  // Room for the largest balance (ten digits) on one line, up to the right edge.
  Box(panel, "CoinIcon", {520, 470}, {70, 70}, kCoinColor)->gameObject()->GetComponent<Image>()->set_raycastTarget(
      false);
  // The text spans x 565 to 935 and the icon ends at 555. Aligned left, the balance starts beside
  // the icon and grows away from it.
  Text* coins = UiKit::AddText(panel, "CoinsText", "0", {750, 470}, {370, 90}, 56);
  coins->set_alignment(TextAnchor::MiddleLeft);
  coins->set_raycastTarget(false);
  coins->gameObject()->AddComponent<showCoins>()->coinsTxt = coins;
  // BuildMainMenuScene looks this button up by name to bind the coin reward. It skips the binding
  // silently when the name isn't found, so renaming it here would leave a button that does
  // nothing.
  UiKit::AddButton(panel, "GetCoins", "+100 COINS", {700, 370}, kSelectColor, {320, 80});
}

// The unlock offer: the vehicle's picture, the countdown and the two answers.
// Full screen, so nothing under it takes a tap while it is up.
void BuildOffer(BusSelection& garage, GameObject* menuCanvas, const std::vector<VehicleData>& vehicles) {
  RectTransform* root = RectTransform::Create("RewardedInterPanel", menuCanvas);
  root->Stretch();
  root->gameObject()->AddComponent<Image>()->set_color({0, 0, 0, 0.7f});
  GameObject* box = Box(root->gameObject(), "UnlockOfferBox", {0, 0}, {960, 640}, {0.12f, 0.16f, 0.24f, 1})
                        ->gameObject();
  UiKit::AddText(box, "UnlockOfferTitle", "UNLOCK THIS VEHICLE?", {0, 240}, {900, 90}, 60)->set_bold(true);
  // One picture per vehicle, all stacked at the same spot and all hidden. They are pushed in
  // vehicle order, so carIcons[i] belongs to vehicles[i]; at most one should be active at a time.
  for (size_t i = 0; i < vehicles.size(); ++i) {
    RectTransform* icon = Box(box, "CarIcon" + std::to_string(i), {0, 90}, {520, 150}, vehicles[i].color);
    UiKit::AddText(icon->gameObject(), "Name", vehicles[i].name, {0, 0}, {500, 150}, 52)->set_color(
        {0.05f, 0.05f, 0.08f, 1});
    icon->gameObject()->SetActive(false);
    garage.carIcons.push_back(icon->gameObject());
  }
  garage.countertxt = UiKit::AddText(box, "UnlockCountdown", "", {0, -50}, {900, 80}, 48);
  UiKit::AddButton(box, "WatchAd", "WATCH AD", {-220, -210}, kSelectColor, {380, 110})
      ->onClick.AddListener(&garage, &BusSelection::RewardedToUnlockCar);
  // BuildMainMenuScene also finds this button by name and marks it as the control that Escape
  // presses.
  UiKit::AddButton(box, "NoThanks", "NO THANKS", {220, -210}, kDeclineColor, {380, 110})
      ->onClick.AddListener(&garage, &BusSelection::nothankspressed);
  root->gameObject()->SetActive(false);
  garage.rewardedInterPanel = root->gameObject();
}

// Above the vehicle: its name and its four bars. Over it: the lock sign.
// Along the bottom, left of SELECT: the price and BUY for a locked vehicle,
// the paints for an open one (never both at once).
void BuildShop(BusSelection& garage, GameObject* panel, const std::vector<VehicleData>& vehicles) {
  auto* shop = garage.gameObject()->AddComponent<GarageShop>();
  shop->garage = &garage;
  const GarageData& sale = ShippedGarage(vehicles);
  std::vector<VehicleBars> bars = GarageBars(vehicles);
  for (size_t i = 0; i < vehicles.size(); ++i) {
    // The price and the bars are looked up with the vehicle's own index, so GarageBars must return
    // at least one entry per vehicle, in the same order.
    shop->vehicles.push_back({vehicles[i].name, vehicles[i].color, sale.PriceOf(static_cast<int>(i)), bars[i]});
  }
  shop->paints = sale.paints;
  // One holder, shown only while the garage is what the player looks at.
  RectTransform* card = RectTransform::Create("GarageCard", panel);
  card->Stretch();
  shop->card = card->gameObject();
  // From here on panel means the card, so everything added below is shown and hidden with it. The
  // controls from BuildControls stay outside, directly in the original panel.
  panel = card->gameObject();

  shop->vehicleName = UiKit::AddText(panel, "VehicleName", "", {150, 440}, {640, 80}, 56);
  shop->vehicleName->set_bold(true);
  shop->vehicleName->set_raycastTarget(false);
  for (int b = 0; b < VehicleBars::kCount; ++b) {
    // Rows go down in steps of 50: bar 0 sits at 370, bar 1 at 320, bar 3 at 220.
    float y = 370.0f - 50.0f * static_cast<float>(b);
    // Keeps the first letter and lowers the rest, so a bar called "SPEED" would give the object
    // names "SpeedLabel", "SpeedBarBack" and "SpeedBar". The bar's name must not be empty, since
    // the code reads from its second character on.
    std::string name = std::string(1, VehicleBarName(b)[0]) + ToLower(VehicleBarName(b) + 1);
    Text* label = UiKit::AddText(panel, name + "Label", VehicleBarName(b), {-20, y}, {300, 44}, 28);
    label->set_alignment(TextAnchor::MiddleRight);
    label->set_raycastTarget(false);
    Image* back = UiKit::AddImage(panel, name + "BarBack", {305, y}, {shop->barLength, 22}, kBarBackColor);
    back->set_raycastTarget(false);
    Image* fill = UiKit::AddImage(back->gameObject(), name + "Bar", {0, 0}, {shop->barLength, 22}, kCoinColor);
    fill->set_raycastTarget(false);
    RectTransform* rect = fill->rectTransform();
    // Anchor and pivot are both at the left middle, so the fill starts at the left end of its back
    // and a change of width moves only the right end. With a centred pivot it would shrink from
    // both sides.
    rect->SetAnchors({0, 0.5f}, {0, 0.5f});
    rect->set_pivot({0, 0.5f});
    shop->barFills.push_back(rect);
  }

  Image* lock = UiKit::AddImage(panel, "LockSign", {300, -20}, {170, 170}, Color::white());
  lock->set_sprite(LockSprite());
  // The sign lies over the vehicle, so it must not catch the pointer and block a drag that starts
  // there.
  lock->set_raycastTarget(false);
  lock->gameObject()->SetActive(false);
  shop->lockSign = lock->gameObject();

  RectTransform* tag = RectTransform::Create("PriceTag", panel);
  tag->set_anchoredPosition({-40, -440});
  tag->set_sizeDelta({560, 110});
  shop->priceText = UiKit::AddText(tag->gameObject(), "PriceText", "", {-120, 0}, {300, 90}, 44);
  shop->priceText->set_color(kCoinColor);
  shop->priceText->set_raycastTarget(false);
  shop->buyVehicle = UiKit::AddButton(tag->gameObject(), "BuyVehicle", "BUY", {160, 0}, kSelectColor, {220, 110});
  shop->buyVehicle->onClick.AddListener(shop, &GarageShop::BuyVehicle);
  tag->gameObject()->SetActive(false);
  shop->priceTag = tag->gameObject();

  RectTransform* paints = RectTransform::Create("PaintControls", panel);
  // The paints share the strip with the price tag, which is why both start hidden. The row's last
  // button is centred at -100 + 270 = 170 and ends at 280, 30 short of SELECT, whose left edge is
  // at 480 - 170 = 310. Widening either one uses up that gap.
  paints->set_anchoredPosition({-100, -440});
  paints->set_sizeDelta({680, 110});
  GameObject* row = paints->gameObject();
  UiKit::AddButton(row, "PaintPrev", "<", {-240, 0}, kArrowColor, {90, 90})
      ->onClick.AddListener(shop, &GarageShop::PaintPrev);
  shop->paintName = UiKit::AddText(row, "PaintName", "", {-70, -10}, {230, 70}, 30);
  shop->paintName->set_raycastTarget(false);
  UiKit::AddText(row, "PaintTitle", "PAINT", {-70, 34}, {230, 36}, 24)->set_raycastTarget(false);
  UiKit::AddButton(row, "PaintNext", ">", {100, 0}, kArrowColor, {90, 90})
      ->onClick.AddListener(shop, &GarageShop::PaintNext);
  shop->buyPaint = UiKit::AddButton(row, "BuyPaint", "", {270, 0}, kSelectColor, {220, 110}, 40);
  shop->buyPaint->onClick.AddListener(shop, &GarageShop::BuyPaint);
  row->SetActive(false);
  shop->paintControls = row;
}

}  // namespace

GameObject* BuildGarage(GameObject* menuCanvas) {
  GameObject* camera = BuildCamera(menuCanvas);
  std::vector<VehicleData> vehicles = GarageVehicles();
  auto* garage = GameObject::Create("Garage")->AddComponent<BusSelection>();
  BuildShowroom(*garage, vehicles);

  GameObject* panel = nullptr;
  // Searched by name, so the main panel must already be in the canvas under exactly this name.
  // BuildMainMenuScene therefore calls BuildMainPanel first.
  if (Transform* main = menuCanvas->transform()->Find("Mainmenu")) {
    panel = main->gameObject();
  } else {
    RectTransform* own = RectTransform::Create("GarageUI", menuCanvas);
    // Stretched like Mainmenu itself, so the same positions, measured from the centre, work in
    // either panel.
    own->Stretch();
    panel = own->gameObject();
  }
  BuildControls(*garage, panel);
  BuildShop(*garage, panel, vehicles);
  // Comes last so that its root is a later sibling than the panel and is drawn over it. Panels the
  // caller adds to the canvas afterwards go above the offer.
  BuildOffer(*garage, menuCanvas, vehicles);
  return camera;
}

}  // namespace busway
