#pragma once
// Draws the 3D scene through one camera: the sky (or the camera's background
// colour), then every renderer the camera draws, its primitive lit
// by one directional light and the ambient light, in its material's colour.

#include <array>
#include <utility>
#include <vector>

#include "app/window/gl.h"
#include "app/window/primitive_mesh.h"

namespace busway {

class Camera;
class MeshRenderer;
struct Mat4;

class GlSceneRenderer {
 public:
  GlSceneRenderer();

  // The main camera, else the first enabled one; null when there is none.
  static Camera* ViewCamera();
  // Clears the whole screen and draws; with no camera, clears only.
  void Draw(Camera* camera, int width, int height);

 private:
  void Clear(const Camera* camera);
  void DrawSky(const Camera& camera);
  void SetUpLight();
  void SetUpFog();
  void DrawRenderers(const Camera& camera, const Mat4& view);
  void DrawOne(const MeshRenderer& renderer, const Mat4& view);

  std::array<PrimitiveMesh, 5> meshes_;
  // See-through renderers of this frame, drawn after the solid ones, farthest
  // first; kept between frames so drawing allocates nothing.
  std::vector<std::pair<float, const MeshRenderer*>> seeThrough_;
};

}  // namespace busway
