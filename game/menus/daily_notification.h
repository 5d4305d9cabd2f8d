#pragma once
// DailyNotification keeps one local reminder pending. Each start of the scene
// that holds it cancels the reminders scheduled before (the daily one, 1234,
// and the energy-refill one, 2) and schedules the daily reminder afresh,
// `Hours` from now, so a player who comes back every day keeps pushing it
// ahead and is reminded only after a gap.
//
// The main menu carries it. One line in the menu's builder adds it with the
// game's texts and delay:
//
//   AddDailyNotification(canvas->gameObject());
//
// Every call into the scheduler is guarded: a failure is logged and the game
// goes on; a failed cancel of one id neither stops the other cancel nor the
// new schedule.

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace busway {

class NotificationScheduler;
struct NotificationRequest;

class DailyNotification : public Component {
 public:
  static constexpr int kDailyId = 1234;
  static constexpr int kEnergyRefillId = 2;

  // ---- configuration ---------------------------------------------------------
  int32_t Hours = 24;
  // ---- runtime ---------------------------------------------------------------
  float energyRefillTime = 180.0f;  // minutes
  // ---- configuration ---------------------------------------------------------
  float factor = 1.0f;
  std::string MessageText = "Your bus is waiting at the depot. Come back and drive today's route!";
  std::string EnergyRefillMessageText = "Your fuel is full again. Time for another route!";

  void Start() override;

  void ScheduleCustom();
  void NotificationOnEngergyRefill();

  // Tests hand in a scheduler of their own; null: the game's.
  void UseScheduler(NotificationScheduler* scheduler) { scheduler_ = scheduler; }

 private:
  NotificationScheduler& scheduler() const;
  NotificationRequest BuildRequest(int id, double delaySeconds, const std::string& text) const;
  void Submit(int id, double delaySeconds, const std::string& text);

  NotificationScheduler* scheduler_ = nullptr;
};

// Adds the reminder to `holder` (any object of the menu scene) with the
// game's delay and texts. Returns the component.
DailyNotification* AddDailyNotification(GameObject* holder);

// The scheduler the game's reminders go to: the process's scheduler, kept in
// the data folder and timed by the engine's clock.
NotificationScheduler& GameNotificationScheduler();

}  // namespace busway
