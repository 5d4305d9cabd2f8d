#pragma once
// Render data: what the app draws and tests read, with no drawing here.
//
//   Camera          a view; Camera::main() is the enabled one tagged "MainCamera"
//   MeshRenderer    a primitive shape (Box, Cylinder, Cone, Plane, Sphere) with a
//                   Material; bounds() in world space
//   Material        colour, texture name, named floats; shared or own copy
//   Texture         RGBA8 pixels for UI pictures and downloaded adverts
//   Light           directional, point or spot
//   Animation       named keyframe clips of its transform, on scaled time
//   Animator        recorded parameters (triggers, bools, floats, integers)
//   ParticleSystem  plays for a duration, then stops unless it loops
//   RenderSettings  the scene's sky material, ambient light and fog
//   RenderSystem    the world's lists of the above; advances clips and effects
//
// Every list is kept as components are enabled and disabled, so the app walks
// only what is drawn.

#include "engine/render/animation.h"
#include "engine/render/animation_clip.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/color.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
