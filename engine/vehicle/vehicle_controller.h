#pragma once
// VehicleController: drives its object's Rigidbody from the driver's inputs.
//
// Whoever drives (the on-screen control panel, an autopilot, a test) sets the
// inputs every frame; at every physics step, after the components' fixed
// hooks and before the plane world steps, the controller turns them into the
// body's velocity through the drive model. The transform is never moved by
// hand, so contacts keep working.
//
// Rules the game relies on:
//   - canControl off and not externally driven: nobody may drive, so the
//     throttle reads 0; brakes set on the vehicle still hold.
//   - a kinematic body stands still: the drive is not applied and speed reads 0.
//   - KillOrStartEngine stops a running engine (fuel 0, no drive) and starts a
//     stopped one.
//   - ChangeGear(gear) is a timed routine: -1 reverse, 0 first forward; it ends
//     when the shift is complete. Forward gears then change by themselves
//     while automaticGear is on.
//   - the active player vehicle is the last enabled controller whose
//     playerVehicle flag is set or whose object is tagged "Player".

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/physics/physics_system.h"
#include "engine/vehicle/drive_frame.h"
#include "engine/vehicle/drive_model.h"
#include "engine/vehicle/drive_rest.h"
#include "engine/vehicle/gearbox.h"
#include "engine/vehicle/vehicle_lights.h"

namespace busway {

class Rigidbody;
class VehicleRecorder;

// Everything a replay needs to start where a recording started.
struct DriveSnapshot {
  Vector3 position;
  Quaternion rotation;
  Vector3 velocity;
  float angularVelocity = 0.0f;
  DriveState drive;
  Gearbox gearbox;
  bool engineRunning = true;
  bool neutral = false;
};

class VehicleController : public Component, public PhysicsStepListener {
 public:
  // Configuration.
  DriveTuning tuning;
  DriveAids aids;
  float surfaceGrip = 1.0f;
  bool playerVehicle = false;
  bool automaticGear = true;  // forward gears change by themselves
  // With semiAutomaticGear off, braking to a stop and holding the brake selects
  // reverse (the brake pedal then drives backwards) and the throttle at a
  // standstill selects first again. Off by default: the driver picks reverse.
  bool autoReverse = false;

  // Inputs, set every frame by whoever drives (a driver's panel through Drive).
  float throttleInput = 0.0f;   // 0..1
  float brakeInput = 0.0f;      // 0..1
  float steerInput = 0.0f;      // -1..1
  float handbrakeInput = 0.0f;  // 0..1
  float boostInput = 0.0f;      // 0..1

  // Flags.
  bool canControl = true;
  bool externalController = false;
  // A driver's controls reach the vehicle only while it can be controlled and
  // nobody else (a replay, an autopilot) drives it.
  bool takesDriverInput() const { return canControl && !externalController; }
  void Drive(const DriveInputs& in);
  bool neutralGear = false;
  bool semiAutomaticGear = false;

  VehicleLights lights;

  // Engine.
  bool engineRunning() const { return rt_.engineRunning; }
  float fuelInput() const { return rt_.engineRunning ? 1.0f : 0.0f; }
  void KillOrStartEngine();
  void KillEngine() { rt_.engineRunning = false; }
  void StartEngine() { rt_.engineRunning = true; }

  // Gearbox.
  Routine ChangeGear(int gear);
  // Starts ChangeGear(gear) on this controller.
  void ShiftTo(int gear);
  int currentGear() const { return rt_.gearbox.gear(); }
  bool changingGear() const { return rt_.gearbox.shifting() || rt_.pendingGear != DriveFrame::kNoGearRequest; }
  float engineRPM() const { return rt_.gearbox.rpm(); }

  // Motion, as of the last physics step.
  float speed() const;  // km/h, whatever the direction
  float forwardSpeed() const { return rt_.drive.u; }  // m/s, negative backwards
  float lateralSpeed() const { return rt_.drive.v; }  // m/s, positive to the right
  float yawRate() const { return rt_.drive.r * Mathf::Rad2Deg; }  // degrees/s
  float steerAngle() const { return rt_.drive.steerAngle; }
  const DriveState& driveState() const { return rt_.drive; }
  Rigidbody* rigid() const { return rt_.body.get(); }

  // For the recorder: where the drive stands now, and putting it back there.
  DriveSnapshot CaptureSnapshot() const;
  void RestoreSnapshot(const DriveSnapshot& snapshot);
  void AttachRecorder(VehicleRecorder* recorder);
  void DetachRecorder(VehicleRecorder* recorder);

  static VehicleController* ActivePlayer();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void BeforePhysicsStep(float dt) override;

 private:
  DriveFrame GatherFrame();
  void ApplyFrame(const DriveFrame& frame, Rigidbody& body, float dt);
  DriveInputs AutoReverse(DriveInputs in);
  bool IsMarkedPlayer() const;

  // Runtime state: a copy (a template's instance) starts afresh.
  struct Runtime {
    Runtime() = default;
    Runtime(const Runtime&) {}
    Runtime& operator=(const Runtime&) { return *this; }
    Ref<Rigidbody> body;
    Ref<VehicleRecorder> recorder;
    DriveState drive;
    DriveRest rest;
    Gearbox gearbox;
    int pendingGear = DriveFrame::kNoGearRequest;
    bool engineRunning = true;
    bool listening = false;
    bool warnedNoBody = false;
  };
  Runtime rt_;
};

}  // namespace busway
