#pragma once
// Ready-made tweens of materials. A Material is a plain value, not a scene
// object, so these take the renderer that draws it as their target: killing
// the renderer's tweens or destroying it stops them.

#include <string>

#include "engine/render/mesh_renderer.h"
#include "engine/tween/tweens.h"

namespace busway::Tweens {

// The renderer's own material (MeshRenderer::material), so renderers sharing
// the original are left alone.
Tween Tint(MeshRenderer* renderer, const Color& end, float duration);
// A named float property of the renderer's own material ("_Rotation", ...).
Tween MaterialFloat(MeshRenderer* renderer, std::string property, float end, float duration);

}  // namespace busway::Tweens
