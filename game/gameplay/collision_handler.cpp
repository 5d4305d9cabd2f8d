/*
 * Decides how a level ends from what the vehicle meets. A collision is checked against the failure
 * tags and, if the obstacle has a renderer, passes through a short coroutine before GameFail. A
 * finish trigger or a parked bay goes to Succeed, which stops the vehicle and leaves GameComplete
 * to SuccessManager. These paths share the player reference looked up in OnEnable, and the outcome
 * flags in GameConstants.
 */
#include "game/gameplay/collision_handler.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/render/animation.h"
#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/follow_camera.h"
#include "game/gameplay/gameplay_controller.h"
#include "game/state/game_constants.h"

namespace busway {
namespace {
bool HasTag(const std::vector<std::string>& tags, const GameObject& obj) {
  return std::find(tags.begin(), tags.end(), obj.tag()) != tags.end();
}
}  // namespace

CollisionHandler::CollisionHandler() : _failureTags{"Hurdle", "Barrier"}, _successTags{"FinishLine"} {}

void CollisionHandler::RemapRefs(const RefRemap& remap) {
  remap(carController);
  remap(car2Controller);
  remap(trailerController);
  remap(barrier);
  remap(Animcam);
  remap(vehicleCameraObject);
  remap(player);
}

// Looked up here because OnEnable comes before Start, which already needs the player.
void CollisionHandler::OnEnable() {
  player = GameObject::FindWithTag("Player");
  vehicleCameraObject = GameObject::Find(FollowCamera::kObjectName);
}

void CollisionHandler::Start() {
  if (!player) return;
  GameplayController* gameplay = GameplayController::Instance();
  // Child order matters: child 1 becomes the controller's Car, while Succeed looks for the finish
  // animation on child 0.
  Transform* body = player->transform()->GetChild(1);
  if (body) gameplay->Car = body;
  if (gameplay->FrontViewerCamera) gameplay->FrontViewerCamera->transform()->SetParent(player->transform());
}

void CollisionHandler::OnCollisionEnter(const Collision& collision) {
  if (GameObject* other = collision.gameObject()) CheckFailureTags(other);
}

void CollisionHandler::OnTriggerEnter(Collider& other) { CheckSuccessTags(other.gameObject()); }

void CollisionHandler::CheckFailureTags(GameObject* obj) {
  if (!obj || !HasTag(_failureTags, *obj)) return;
  auto* renderer = obj->GetComponent<MeshRenderer>();
  // Without a renderer there is nothing to flash, so the level fails at once.
  if (!renderer) {
    GameplayController::Instance()->GameFail();
    return;
  }
  if (GameObject* tagged = GameObject::FindWithTag("Player")) {
    if (auto* crash = tagged->GetComponent<AudioSource>()) crash->Play();
  }
  // Frozen before the flash, so the vehicle stays put during the half second until GameFail.
  MakePlayerKinematic();
  StartColorRoutine(renderer, Color::white(), Color::red());
}

void CollisionHandler::StartColorRoutine(MeshRenderer* renderer, Color startColor, Color endColor) {
  // One flash at a time: only the last obstacle touched gets to fail the level.
  if (animateColorCoroutine.valid()) StopCoroutine(animateColorCoroutine);
  animateColorCoroutine = StartCoroutine(AnimateColor(renderer, startColor, endColor));
}

// Takes a Ref, not a pointer, and tests it after the wait, as the obstacle may be destroyed
// meanwhile. Elapsed goes from 0 to 2 in the first pass, so the loop runs once: 0.25 s in
// endColor, 0.25 s in startColor. Real time keeps that length in slow motion.
Routine CollisionHandler::AnimateColor(Ref<MeshRenderer> renderer, Color startColor, Color endColor) {
  float elapsed = 0.0f;
  do {
    ShowAnimationCamera();
    elapsed += 2.0f;
    if (renderer) renderer->material().set_color(endColor);
    co_await WaitForSecondsRealtime{0.25};
    if (renderer) renderer->material().set_color(startColor);
    co_await WaitForSecondsRealtime{0.25};
  } while (elapsed < 2.0f);
  // Cleared so that a later touch does not try to stop a routine that has already run its course.
  animateColorCoroutine = {};
  GameplayController::Instance()->GameFail();
}

// Takes the controls away and holds both brakes fully on; the engine itself is left to the
// KillOrStartEngine calls in SuccessManager.
void CollisionHandler::KillEngine() {
  if (!carController) return;
  carController->canControl = false;
  carController->brakeInput = 1.0f;
  carController->handbrakeInput = 1.0f;
}

void CollisionHandler::CheckSuccessTags(GameObject* obj) {
  if (obj && HasTag(_successTags, *obj)) Succeed();
}

void CollisionHandler::OnParked(ParkingBay&) { Succeed(); }

void CollisionHandler::OnStopMissed(BusStop&) {
  // A stop missed after the level has ended changes nothing.
  if (GameConstants::isFailed || GameConstants::isComplete) return;
  KillEngine();
  GameplayController::Instance()->GameFail();
}

void CollisionHandler::Succeed() {
  MakePlayerKinematic();
  if (player && player->transform()->childCount() > 0) {
    if (auto* finish = player->transform()->GetChild(0)->GetComponent<Animation>()) finish->Play();
  }
  KillEngine();
  GameplayController::Instance()->ActivePartcial();
  Log::Info("its okay till here5");
  GameConstants::isComplete = true;
  SuccessManager();
}

void CollisionHandler::SuccessManager() {
  // A level that has already failed does not go on to GameComplete.
  if (GameConstants::isFailed) return;
  if (carController) carController->KillOrStartEngine();
  if (car2Controller) car2Controller->KillOrStartEngine();
  // MakePlayerKinematic reaches only the player's own body, so the trailer's is frozen separately.
  if (trailerController && trailerController->rigid) trailerController->rigid->set_isKinematic(true);
  ShowAnimationCamera();
  GameConstants::isComplete = true;
  GameplayController::Instance()->GameComplete();
}

void CollisionHandler::MakePlayerKinematic() {
  if (!player) return;
  if (auto* body = player->GetComponent<Rigidbody>()) body->set_isKinematic(true);
}

void CollisionHandler::ShowAnimationCamera() {
  if (Animcam) Animcam->SetActive(true);
  if (vehicleCameraObject) vehicleCameraObject->SetActive(false);
}

}  // namespace busway
