#pragma once
// RewardLedger: the accounts of the rewarded adverts shown and not yet settled.
// The network sends the reward, revenue (paid) and close events of a show in no
// fixed order, so each show keeps its own ticket: whatever comes last, the
// reward is paid once, to the show that earned it, on the main thread in the
// per-frame step. Main thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace busway {

struct RewardTicket {
  using Callback = std::function<void()>;
  bool inter = false;   // a rewarded interstitial (else a rewarded video)
  bool shown = false;   // handed to the network
  bool earned = false;  // a reward or paid event came
  bool closed = false;
  double closedAt = 0.0;      // engine real time
  bool paid = false;          // the completed action has run
  bool closeHandled = false;  // the close was handed over (not-completed line or action)
  Callback completed, notCompleted;
};

class RewardLedger {
 public:
  using Line = std::function<void(const std::string&)>;

  // How long a rewarded interstitial closed without its reward waits for a
  // late one before its not-completed action runs instead.
  static constexpr double kLateRewardGraceSeconds = 1.0;
  // A show whose reward never came is kept a while for a late one, not for ever.
  static constexpr size_t kKeptShows = 8;

  explicit RewardLedger(Line log) : log_(std::move(log)) {}

  // The ticket's show was handed to the network: it is kept until settled.
  void Open(const std::shared_ptr<RewardTicket>& ticket);
  // A show that never reached the screen owes nothing.
  void Forget(const std::shared_ptr<RewardTicket>& ticket);
  // Pays what closed shows earned and settles those closed without a reward.
  void HandOver(double realtimeNow);

 private:
  void Settle(RewardTicket& ticket, double realtimeNow);

  Line log_;
  std::vector<std::shared_ptr<RewardTicket>> tickets_;
};

}  // namespace busway
