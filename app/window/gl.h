#pragma once
// OpenGL 2.1 (compatibility profile) through SDL's header: fixed-function
// lighting and client-side arrays are all the window draws with, and that
// runs anywhere, the software renderer of a virtual display included.

#define GL_GLEXT_PROTOTYPES 1
#include <SDL2/SDL_opengl.h>
