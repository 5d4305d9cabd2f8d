/*
 * Passes event names on to the services object and keeps one component in Instance, which the
 * registered reset clears.
 */
#include "game/services/fb_analytics.h"

#include "engine/core/game_object.h"
#include "engine/core/static_state.h"
#include "game/services/cs_utility.h"

namespace busway {

void FbAnalytics::Awake() {
  static const bool registered = (StaticState::Register("FbAnalytics", [] { Instance = nullptr; }), true);
  (void)registered;
  if (Instance) {
    // Destroys the whole game object, so the duplicate's sibling components go too.
    Destroy(gameObject());
    return;
  }
  Instance = this;
}

void FbAnalytics::LogEvent(const std::string& info) {
  if (CSUtility* services = CSUtility::Instance()) services->logSimpleEvent(info);
}

}  // namespace busway
