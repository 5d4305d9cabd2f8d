#include "game/services/ads/reward_ledger.h"

#include <algorithm>

namespace busway {

void RewardLedger::Open(const std::shared_ptr<RewardTicket>& ticket) {
  if (tickets_.size() >= kKeptShows) tickets_.erase(tickets_.begin());
  ticket->shown = true;
  tickets_.push_back(ticket);
}

void RewardLedger::Forget(const std::shared_ptr<RewardTicket>& ticket) { std::erase(tickets_, ticket); }

void RewardLedger::HandOver(double realtimeNow) {
  if (tickets_.empty()) return;
  // A copy: an action may ask for the next rewarded advert, which adds a ticket.
  std::vector<std::shared_ptr<RewardTicket>> tickets = tickets_;
  for (bool inter : {false, true}) {
    for (const auto& t : tickets) {
      if (t->inter == inter && t->closed) Settle(*t, realtimeNow);
    }
  }
  // A rewarded interstitial's outcome is settled once either action ran.
  std::erase_if(tickets_, [](const auto& t) { return t->paid || (t->inter && t->closeHandled); });
}

void RewardLedger::Settle(RewardTicket& t, double realtimeNow) {
  const char* notCompletedLine = t.inter ? "Rewarded Inter Ad is not completed or callback is Null."
                                         : "Rewarded Video Ad is not completed or callback is Null.";
  if (t.earned && !t.paid && !(t.inter && t.closeHandled)) {
    if (t.closeHandled) log_("Rewarded Video Ad reward came after its close; paying it now.");
    t.paid = true;
    t.closeHandled = true;
    if (t.completed) {
      RewardTicket::Callback action = t.completed;
      action();
    } else {
      log_(notCompletedLine);
    }
  } else if (!t.earned && !t.closeHandled) {
    // The two outcomes exclude each other: give a late reward its chance first.
    if (t.inter && realtimeNow - t.closedAt < kLateRewardGraceSeconds) return;
    t.closeHandled = true;
    if (t.inter && t.notCompleted) {
      RewardTicket::Callback action = std::move(t.notCompleted);
      t.notCompleted = nullptr;
      action();
    } else {
      log_(notCompletedLine);
    }
  }
}

}  // namespace busway
