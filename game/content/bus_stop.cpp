#include "game/content/bus_stop.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "game/content/vehicle_looks.h"

namespace busway {
namespace {

// Whether the vehicle's own right side faces the stop: a vehicle driven
// backwards has its left side there.
bool RightSideFaces(const VehicleController& vehicle, StopSide side, const Route& route, int* guess = nullptr) {
  Transform* t = vehicle.transform();
  RoutePoint here = guess ? route.ProjectFrom(t->position(), *guess, guess) : route.Project(t->position());
  float dot = Vector3::Dot(t->right(), route.PoseAt(here.at).right());
  return (dot >= 0.0f) == (side == StopSide::Right);
}

void SetDoors(VehicleController* vehicle, bool right, bool open) {
  if (!vehicle) return;
  if (auto* looks = vehicle->gameObject()->GetComponent<VehicleLooks>()) looks->SetDoorOpen(right, open);
}

}  // namespace

Vector3 BusStop::DoorPoint(const VehicleController& vehicle, StopSide side, const Route& route, int* guess) const {
  Transform* t = vehicle.transform();
  auto [centre, halfWidth, halfLength] = BodyOf(vehicle);
  float across = RightSideFaces(vehicle, side, route, guess) ? halfWidth : -halfWidth;
  return centre + t->forward() * (halfLength * 0.5f) + t->right() * across;
}

// Runs at every step of every stop of the level: the cheap checks first, so a
// stop with nobody at it costs a step next to nothing.
void BusStop::FixedUpdate() {
  if (served_) {
    if (boarded_ < passengers) Board();
    return;
  }
  VehicleController* v = vehicle();
  if (!v || missed_) return;
  const Route* road = route();
  if (!road) return;
  // Searched from the pieces the last step found: the same answers as a
  // search of every piece, in a look or two.
  auto doorInBay = [&] {
    return area.Contains(road->ProjectFrom(DoorPoint(*v, side, *road, &bodyPiece_), doorPiece_, &doorPiece_));
  };
  if (StillFor(*v, doorInBay, kStopServeSeconds)) {
    served_ = true;
    servedBy_ = v;
    SetDoors(v, RightSideFaces(*v, side, *road), true);
    Tell(*v, [&](LevelGoalListener& l) { l.OnStopServed(*this); });
    return;
  }
  CheckPassed(*v);
}

void BusStop::Left(VehicleController& vehicle) {
  if (!served_ && !missed_) CheckPassed(vehicle);
}

void BusStop::CheckPassed(VehicleController& vehicle) {
  if (!AllCorners(vehicle, [&](const RoutePoint& p) { return p.at > area.to; })) return;
  missed_ = true;
  Tell(vehicle, [&](LevelGoalListener& l) { l.OnStopMissed(*this); });
}

// Passengers board while the bus that served the stop stands at it; the
// doors close behind the last one, or when it pulls away.
void BusStop::Board() {
  VehicleController* bus = servedBy_.get();
  const Route* road = route();
  bool waiting = bus && road && std::fabs(bus->forwardSpeed()) < kStillSpeed;
  if (!waiting) {
    if (bus && road) SetDoors(bus, RightSideFaces(*bus, side, *road), false);
    servedBy_ = {};
    Log::Info(gameObject()->name() + ": " + std::to_string(boarded_) + " of " + std::to_string(passengers) +
              " passengers aboard; the bus left early");
    passengers = boarded_;  // the rest wait for the next bus
    return;
  }
  boardClock_ += Time::fixedDeltaTime();
  while (boardClock_ >= boardSeconds && boarded_ < passengers) {
    boardClock_ -= boardSeconds;
    ++boarded_;
    char name[24];
    std::snprintf(name, sizeof name, "Passenger%02d", boarded_);
    if (Transform* figure = transform()->Find(name)) figure->gameObject()->SetActive(false);
  }
  if (boarded_ == passengers) {
    SetDoors(bus, RightSideFaces(*bus, side, *road), false);
    Log::Info(gameObject()->name() + ": " + std::to_string(boarded_) + " passengers aboard");
  }
}

}  // namespace busway
