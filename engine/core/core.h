#pragma once
// The engine core in one include: objects, components, scenes, time, routines,
// the main-thread queue, preferences, input, application services and the log.

#include "engine/core/application.h"
#include "engine/core/async_operation.h"
#include "engine/core/bounds.h"
#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/math.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/static_state.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
