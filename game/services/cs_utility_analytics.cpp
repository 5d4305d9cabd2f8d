// Analytics events go out only once the remote-configuration defaults are in
// place; earlier events are dropped, not queued.

#include "game/services/cs_utility.h"
#include "sdk/analytics/analytics.h"

namespace busway {

void CSUtility::logSimpleEvent(const std::string& eventName) {
  if (!_FirebaseOkToUse) {
    log("Firebase is not Ready to use for Analytics.");
    return;
  }
  Analytics::DefaultInstance().LogEvent(eventName);
  log("FBEvent Loged: " + eventName);
}

void CSUtility::logParameterizedEvent(const std::string& eventName, const std::string* parameterName,
                                      const std::string& parameterValue) {
  if (!_FirebaseOkToUse) {
    log("Firebase is not Ready to use for Analytics.");
    return;
  }
  if (!parameterName || parameterValue.empty()) {
    Analytics::DefaultInstance().LogEvent(eventName);
    return;
  }
  Analytics::DefaultInstance().LogEvent(eventName, {EventParameter(*parameterName, parameterValue)});
  log("FBEvent Loged Parameterized: " + eventName + " " + *parameterName + " " + parameterValue);
}

}  // namespace busway
