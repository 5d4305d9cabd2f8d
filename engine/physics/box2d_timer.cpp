// Box2D times every world step, island and solver phase for its profile
// (b2World::GetProfile), asking the system clock a dozen times or more a step.
// The engine never reads that profile, and on a virtual machine's clock the
// reads cost as much as a tenth of a level's drive. These definitions stand in
// for the library's own: the dynamic linker binds Box2D's calls to the
// executable's b2Timer before its own, so the profile reads zero and the
// step's physics is untouched.
#include <box2d/b2_timer.h>

b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const { return 0.0f; }
