/*
 * Turns stored driver inputs into body velocity, one physics step at a time. Setters and routines
 * leave their wishes in fields; BeforePhysicsStep gathers them into a DriveFrame, lets an attached
 * recorder see or replace it, and ApplyFrame runs it through the drive model. The body owns the
 * motion: speeds are read from it before the model runs and written back after, so contacts count.
 * Enabled controllers also share one list, whose order decides which vehicle is the active player.
 */
#include "engine/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/static_state.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_recorder.h"

namespace busway {

namespace {
// Enabled controllers in the order they were enabled; the player lookup walks
// it from the back. Weak references, because a world reset runs no hooks.
std::vector<Ref<VehicleController>>& Enabled() {
  // Built on first use, so the list exists however early a caller asks for it.
  static std::vector<Ref<VehicleController>> list;
  return list;
}
const bool kRegistered = [] {
  StaticState::Register("VehicleController.enabled", [] { Enabled().clear(); });
  return true;
}();

constexpr float kStandstill = 0.5f;  // m/s: slow enough to change direction

}  // namespace

void VehicleController::OnEnable() {
  (void)kRegistered;
  auto& list = Enabled();
  // Dropping this controller's old entry before appending avoids duplicates and moves a re-enabled
  // vehicle to the back, where ActivePlayer looks first. Dead references go in the same pass.
  list.erase(std::remove_if(list.begin(), list.end(), [this](const Ref<VehicleController>& r) {
               return !r || r.get() == this;
             }),
             list.end());
  list.push_back(this);
  rt_.body = GetComponent<Rigidbody>();
  if (!rt_.body && !rt_.warnedNoBody) {
    rt_.warnedNoBody = true;
    Log::Warning("VehicleController on " + gameObject()->name() + ": no Rigidbody, the vehicle cannot move");
  }
  World::Get().System<PhysicsSystem>().AddStepListener(this);
  rt_.listening = true;
}

void VehicleController::OnDisable() {
  auto& list = Enabled();
  list.erase(std::remove_if(list.begin(), list.end(), [this](const Ref<VehicleController>& r) {
               return !r || r.get() == this;
             }),
             list.end());
  if (rt_.listening) {
    // FindSystem is checked for null here because the physics system may already be gone when the
    // vehicle is disabled.
    if (auto* physics = World::Get().FindSystem<PhysicsSystem>()) physics->RemoveStepListener(this);
    rt_.listening = false;
  }
}

bool VehicleController::IsMarkedPlayer() const {
  return playerVehicle || (gameObject() && gameObject()->CompareTag("Player"));
}

VehicleController* VehicleController::ActivePlayer() {
  auto& list = Enabled();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    VehicleController* c = it->get();
    if (c && c->isActiveAndEnabled() && c->IsMarkedPlayer()) return c;
  }
  return nullptr;
}

void VehicleController::KillOrStartEngine() {
  if (rt_.engineRunning) {
    KillEngine();
  } else {
    StartEngine();
  }
}

Routine VehicleController::ChangeGear(int gear) {
  // Gears count from 0, so with 5 forward gears the accepted range is -1 to 4. The clamp keeps at
  // least one forward gear.
  int fitted = Mathf::Clamp(tuning.gearbox.forwardGears, 1, GearboxTuning::kMaxGears);
  if (gear < Gearbox::kReverse || gear >= fitted) {
    Log::Warning("VehicleController: no gear " + std::to_string(gear) + " to change to");
    co_return;
  }
  // The shift itself runs in the physics steps, so a recorded drive replays it
  // at the same step; the routine lasts until it is done.
  rt_.pendingGear = gear;
  // Both conditions are needed: until a step collects the request the gearbox is not shifting yet,
  // and the second test alone would end the routine at once.
  co_await WaitUntil{[this] { return rt_.pendingGear == DriveFrame::kNoGearRequest && !rt_.gearbox.shifting(); }};
}

void VehicleController::ShiftTo(int gear) { StartCoroutine(ChangeGear(gear)); }

float VehicleController::speed() const {
  // Combines forward and sideways speed, then converts to km/h: u = 3 and v = 4 give 5 m/s, which
  // reads as 18.
  return std::sqrt(rt_.drive.u * rt_.drive.u + rt_.drive.v * rt_.drive.v) * 3.6f;
}

void VehicleController::Update() {
  lights.Advance(Time::deltaTime(), brakeInput > 0.1f, currentGear() == Gearbox::kReverse);
}

void VehicleController::Drive(const DriveInputs& in) {
  throttleInput = in.throttle;
  brakeInput = in.brake;
  steerInput = in.steer;
  handbrakeInput = in.handbrake;
  boostInput = in.boost;
}

DriveFrame VehicleController::GatherFrame() {
  DriveFrame frame;
  frame.inputs = {throttleInput, brakeInput, steerInput, handbrakeInput, boostInput};
  if (!canControl && !externalController) frame.inputs.throttle = 0.0f;
  if (rt_.pendingGear != DriveFrame::kNoGearRequest) frame.gearRequest = static_cast<int8_t>(rt_.pendingGear);
  // A request belongs to one frame only; left in place, it would be sent to the gearbox again at
  // every step.
  rt_.pendingGear = DriveFrame::kNoGearRequest;
  frame.neutral = neutralGear;
  return frame;
}

void VehicleController::BeforePhysicsStep(float dt) {
  Rigidbody* body = rt_.body.get();
  if (!body || !body->simulated()) return;
  DriveFrame frame = GatherFrame();
  if (body->isKinematic()) {
    rt_.drive.u = rt_.drive.v = rt_.drive.r = 0.0f;
    // GatherFrame has already cleared the pending request, so it must reach the gearbox here or be
    // lost. Returning before the recorder means kinematic steps are neither recorded nor use up
    // replay frames.
    if (frame.gearRequest != DriveFrame::kNoGearRequest) rt_.gearbox.Request(tuning.gearbox, frame.gearRequest);
    return;
  }
  // The recorder works on the frame before AutoReverse touches it, so a replay makes the reverse
  // decisions anew from the restored state.
  if (VehicleRecorder* recorder = rt_.recorder.get()) recorder->OnDriveStep(frame);
  ApplyFrame(frame, *body, dt);
}

// Relies on ApplyFrame having just refreshed drive.u from the body. In reverse the pedals swap
// roles: brake 0.8 with no throttle becomes throttle 0.8 and brake 0, while the gas pedal slows
// the vehicle until it is under 0.5 m/s and first gear is requested.
DriveInputs VehicleController::AutoReverse(DriveInputs in) {
  if (!autoReverse || semiAutomaticGear) return in;
  bool still = std::fabs(rt_.drive.u) < kStandstill;
  int gear = rt_.gearbox.gear();
  if (gear >= Gearbox::kFirst && still && in.brake > 0.5f && in.throttle < 0.1f) {
    rt_.gearbox.Request(tuning.gearbox, Gearbox::kReverse);
  } else if (gear == Gearbox::kReverse && still && in.throttle > 0.1f) {
    rt_.gearbox.Request(tuning.gearbox, Gearbox::kFirst);
  }
  // The gear is read again rather than taken from the local, since a request above may have
  // changed it.
  if (rt_.gearbox.gear() == Gearbox::kReverse) std::swap(in.throttle, in.brake);
  return in;
}

void VehicleController::ApplyFrame(const DriveFrame& frame, Rigidbody& body, float dt) {
  if (frame.gearRequest != DriveFrame::kNoGearRequest) rt_.gearbox.Request(tuning.gearbox, frame.gearRequest);
  // The body's own heading: the one the physics turns, read without going
  // through the transform's copy of it (the step pulled teleports already).
  const float yaw = body.yaw() * Mathf::Deg2Rad;
  // Yaw 0 faces +Z with +X to the right; yaw 90 faces +X with -Z to the right.
  const Vector3 forward{std::sin(yaw), 0.0f, std::cos(yaw)};
  const Vector3 right{std::cos(yaw), 0.0f, -std::sin(yaw)};

  // Read back what the last step (and any contact) left the body with.
  Vector3 velocity = body.velocity();
  rt_.drive.u = Vector3::Dot(velocity, forward);
  rt_.drive.v = Vector3::Dot(velocity, right);
  const float spin = body.angularVelocity();
  rt_.drive.r = spin * Mathf::Deg2Rad;

  DriveConditions conditions;
  conditions.mass = body.mass();
  conditions.grip = surfaceGrip;
  conditions.engineRunning = rt_.engineRunning;
  conditions.neutral = frame.neutral;
  conditions.autoShift = automaticGear;
  rt_.rest.Drive(tuning, conditions, AutoReverse(frame.inputs), aids, dt, rt_.gearbox, rt_.drive);

  // Only what changed is set: setting a velocity wakes the body, and one
  // standing braked would otherwise never fall asleep.
  const Vector3 newVelocity = forward * rt_.drive.u + right * rt_.drive.v;
  const float newSpin = rt_.drive.r * Mathf::Rad2Deg;
  // The exact comparison works for a vehicle at rest because zero stays zero through the
  // conversions.
  if (newVelocity != velocity) body.set_velocity(newVelocity);
  if (newSpin != spin) body.set_angularVelocity(newSpin);
}

DriveSnapshot VehicleController::CaptureSnapshot() const {
  DriveSnapshot s;
  s.position = transform()->position();
  s.rotation = transform()->rotation();
  if (Rigidbody* body = rt_.body.get()) {
    s.velocity = body->velocity();
    s.angularVelocity = body->angularVelocity();
  }
  s.drive = rt_.drive;
  s.gearbox = rt_.gearbox;
  s.engineRunning = rt_.engineRunning;
  s.neutral = neutralGear;
  return s;
}

void VehicleController::RestoreSnapshot(const DriveSnapshot& s) {
  rt_.drive = s.drive;
  rt_.gearbox = s.gearbox;
  rt_.engineRunning = s.engineRunning;
  // A shift asked for before the restore must not leak into the restored drive.
  rt_.pendingGear = DriveFrame::kNoGearRequest;
  neutralGear = s.neutral;
  if (Rigidbody* body = rt_.body.get()) {
    body->MovePosition(s.position);
    body->MoveRotation(s.rotation);
    body->set_velocity(s.velocity);
    body->set_angularVelocity(s.angularVelocity);
  }
}

void VehicleController::AttachRecorder(VehicleRecorder* recorder) { rt_.recorder = recorder; }

void VehicleController::DetachRecorder(VehicleRecorder* recorder) {
  // Only the recorder now attached may clear the slot, so an older one detaching late does not
  // disconnect its successor.
  if (rt_.recorder.get() == recorder) rt_.recorder.reset();
}

}  // namespace busway
