#pragma once
// The vehicle package in one include.
//
//   VehicleController   drives its Rigidbody from throttle, brake, steer,
//                       handbrake and boost: engine through a gearbox (gear -1
//                       reverse, 0 first), brakes, grip, ABS/TCS/ESP/steering
//                       assist, lights and indicators, kill-or-start engine,
//                       can-control and externally-driven flags; the active
//                       player vehicle lookup
//   DriveModel, Gearbox the maths of it, free of engine objects
//   VehicleRecorder     records the drive step by step and replays it
//   FollowCamera        the chase camera: distance, height, offsets, orbit
//   VehicleControlPanel the on-screen controls (arrows or steering wheel, and
//                       the keyboard) feeding the player vehicle each frame
//   VehicleSettings     the mobile-controller setting
//
// Order in a frame: the panel feeds inputs in Update; the controllers apply
// them at every physics step, after the fixed hooks and before the plane world
// steps; the follow camera moves in LateUpdate.

#include "engine/vehicle/control_button.h"
#include "engine/vehicle/drive_model.h"
#include "engine/vehicle/follow_camera.h"
#include "engine/vehicle/gearbox.h"
#include "engine/vehicle/steering_wheel.h"
#include "engine/vehicle/vehicle_control_panel.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_lights.h"
#include "engine/vehicle/vehicle_recorder.h"
#include "engine/vehicle/vehicle_settings.h"
