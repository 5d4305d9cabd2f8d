#pragma once
// OpenGL 2.1 (compatibility profile) through SDL's header: fixed-function
// lighting and client-side arrays are all the window draws with, and that
// runs anywhere, the software renderer of a virtual display included.

#ifdef __EMSCRIPTEN__
#include "app/web/fixed_function_gl.h"  // the same calls over WebGL 2
#else
#define GL_GLEXT_PROTOTYPES 1
#include <SDL2/SDL_opengl.h>
#endif
