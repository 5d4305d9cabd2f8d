#pragma once
// CollisionHandler: on the player's vehicle, turns physics events into the
// end of a level. Touching a failure tag fails it (after a short red flash of
// the obstacle when it is visible); entering a success trigger stops the
// vehicle, plays its finish animation and completes the level. Parking in a
// "bay" level's bay completes it the same way; driving past a bus stop
// unserved fails it at once. The outcome itself belongs to the gameplay
// controller.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/color.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/content/level_goal_listener.h"

namespace busway {

class MeshRenderer;

// A towed trailer: only its body matters here.
class TrailerController : public Component {
 public:
  Ref<Rigidbody> rigid;
  void RemapRefs(const RefRemap& remap) override { remap(rigid); }
};

class CollisionHandler : public Component, public LevelGoalListener {
 public:
  CollisionHandler();

  Ref<VehicleController> carController;
  Ref<VehicleController> car2Controller;
  Ref<TrailerController> trailerController;
  std::vector<std::string> _failureTags;
  std::vector<std::string> _successTags;
  Ref<GameObject> barrier;
  RoutineHandle animateColorCoroutine;
  Ref<GameObject> Animcam;
  Ref<GameObject> vehicleCameraObject;
  Ref<GameObject> player;

  void OnEnable() override;
  void Start() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerEnter(Collider& other) override;
  void CheckSuccessTags(GameObject* obj);
  void OnStopMissed(BusStop& stop) override;
  void OnParked(ParkingBay& bay) override;
  void RemapRefs(const RefRemap& remap) override;

 private:
  void CheckFailureTags(GameObject* obj);
  void Succeed();
  void SuccessManager();
  void KillEngine();
  void StartColorRoutine(MeshRenderer* renderer, Color startColor, Color endColor);
  Routine AnimateColor(Ref<MeshRenderer> renderer, Color startColor, Color endColor);
  void MakePlayerKinematic();
  void ShowAnimationCamera();
};

}  // namespace busway
