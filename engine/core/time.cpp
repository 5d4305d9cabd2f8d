/*
 * Reads and sets frame time through the World's TimeState, except for two readings that go
 * straight to its clock and so can move within a frame.
 */
#include "engine/core/time.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace busway {

static TimeState& T() { return World::Get().time(); }

double Time::timeScale() { return T().timeScale; }
void Time::set_timeScale(double scale) {
  // NaN and infinity fail isfinite, while zero passes as a valid scale; a refused value leaves the
  // old one in place.
  if (!std::isfinite(scale) || scale < 0.0) {
    Log::Error("Time scale must be finite and not negative; kept " + std::to_string(T().timeScale));
    return;
  }
  T().timeScale = scale;
}
float Time::deltaTime() { return static_cast<float>(T().deltaTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(T().unscaledDeltaTime); }
float Time::fixedDeltaTime() { return static_cast<float>(T().fixedDeltaTime); }
double Time::time() { return T().time; }
double Time::unscaledTime() { return T().unscaledTime; }
double Time::realtimeSinceStartup() { return World::Get().clock().Now(); }
int64_t Time::frameCount() { return T().frameCount; }
double Time::UtcNow() { return World::Get().clock().UtcNow(); }

}  // namespace busway
