/*
 * Reads the system clock once for the UTC origin, then counts on the steady clock, so later system
 * time changes cause no jump.
 */
#include "engine/core/clock.h"

namespace busway {

static double SystemUtcSeconds() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

SteadyClock::SteadyClock() : Clock(SystemUtcSeconds()), start_(std::chrono::steady_clock::now()) {}

double SteadyClock::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

}  // namespace busway
