// Analytics events go out only once the remote-configuration defaults are in
// place; earlier events are dropped, not queued. Some names are built from
// campaign ids of the remote data, so every name is checked by the analytics
// rules first, and the log says what went out and what was refused.

#include "game/services/cs_utility.h"
#include "sdk/analytics/analytics.h"

namespace busway {
namespace {

// Empty when the name may be sent; the log line that says why not otherwise.
std::string Refusal(const std::string& eventName) {
  std::string why = Analytics::CheckName(eventName, Analytics::kMaxNameLength);
  return why.empty() ? why : "Analytics event " + Analytics::Quoted(eventName) + " refused: its name " + why;
}

std::string NotSent(const std::string& eventName) {
  bool off = !Analytics::DefaultInstance().collectionEnabled();
  return "Analytics event " + eventName + " was not sent: " + (off ? "collection is off." : "it could not be stored.");
}
}  // namespace

void CSUtility::logSimpleEvent(const std::string& eventName) {
  if (!_FirebaseOkToUse) {
    log("Firebase is not Ready to use for Analytics.");
    return;
  }
  if (std::string refused = Refusal(eventName); !refused.empty()) {
    log(refused);
    return;
  }
  if (!Analytics::DefaultInstance().LogEvent(eventName)) {
    log(NotSent(eventName));
    return;
  }
  log("FBEvent Loged: " + eventName);
}

void CSUtility::logParameterizedEvent(const std::string& eventName, const std::string* parameterName,
                                      const std::string& parameterValue) {
  if (!_FirebaseOkToUse) {
    log("Firebase is not Ready to use for Analytics.");
    return;
  }
  if (std::string refused = Refusal(eventName); !refused.empty()) {
    log(refused);
    return;
  }
  if (!parameterName || parameterValue.empty()) {
    Analytics::DefaultInstance().LogEvent(eventName);
    return;
  }
  if (!Analytics::DefaultInstance().LogEvent(eventName, {EventParameter(*parameterName, parameterValue)})) {
    log(NotSent(eventName));
    return;
  }
  log("FBEvent Loged Parameterized: " + eventName + " " + *parameterName + " " + parameterValue);
}

}  // namespace busway
