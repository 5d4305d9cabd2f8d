#pragma once
// Draws the 3D scene through one camera: the sky (or the camera's background
// colour), then every renderer the camera draws, its primitive lit by one
// directional light and the ambient light, in its material's colour, through
// the scene's fog. See-through renderers (alpha below 1: blob shadows, glass)
// go last, over everything solid, without hiding one another; a material with
// "_Emission" above 0 (a lit lamp) is drawn at full colour, unshaded.

#include <array>
#include <vector>

#include <glm/mat4x4.hpp>

#include "app/window/gl.h"
#include "app/window/plane_occluder.h"
#include "app/window/primitive_mesh.h"

namespace busway {

class Camera;
class MeshRenderer;
class ViewFrustum;

// One frame's triangles in world space, as a plain program would draw them:
// what the window benchmark compares the renderer with.
struct WorldTriangles {
  std::vector<float> positions, normals, colours;  // 3, 3 and 4 floats a vertex
  size_t solidVertexCount = 0;  // solid ones first; the see-through ones after, farthest first
  size_t vertexCount() const { return positions.size() / 3; }
};

class GlSceneRenderer {
 public:
  GlSceneRenderer();
  ~GlSceneRenderer();
  GlSceneRenderer(const GlSceneRenderer&) = delete;
  GlSceneRenderer& operator=(const GlSceneRenderer&) = delete;

  // The main camera, else the first enabled one; null when there is none.
  static Camera* ViewCamera();
  // Clears the whole screen and draws; with no camera, clears only.
  void Draw(Camera* camera, int width, int height);
  // The share of the window's width and height the scene is drawn at (0.25
  // to 1), stretched over the whole window after.
  void set_renderScale(float scale);
  float renderScale() const { return renderScale_; }
  // The renderers `camera` draws, as triangles in world space (sky excluded).
  void CollectTriangles(const Camera& camera, WorldTriangles& out) const;
  // How many renderers the last Draw drew.
  size_t drawnLastFrame() const { return drawn_; }

  // The states Draw draws renderers with, for a program that wants to draw
  // the same way: projection and view loaded, light and fog set up.
  static void BeginWorld(const Camera& camera, int width, int height);
  static void EndWorld();

 private:
  struct Range {
    GLint first = 0;
    GLsizei count = 0;
  };
  void DrawAt(Camera* camera, int width, int height);
  void Stretch(int fromWidth, int fromHeight, int width, int height);
  void Clear(const Camera* camera);
  static constexpr int kSkyCells = 16;  // the sky's grid, a side
  void DrawSky(const Camera& camera);
  // Uses the occluders the solid pass found.
  void CoveredSkyCells(const Camera& camera, std::array<bool, kSkyCells * kSkyCells>& covered) const;
  static void Select(const Camera& camera, bool seeThrough, std::vector<PlaneOccluder>& occluders,
                     std::vector<const MeshRenderer*>& out);
  static void FindOccluders(const Camera& camera, const ViewFrustum& frustum, std::vector<PlaneOccluder>& out);
  void DrawRenderers(const Camera& camera, const glm::mat4& view, bool seeThrough);
  void AppendTriangles(const MeshRenderer& renderer, WorldTriangles& out) const;
  void DrawOne(const MeshRenderer& renderer, const glm::mat4& view);

  std::array<PrimitiveMesh, 5> meshes_;
  std::array<Range, 5> ranges_{};
  GLuint buffer_ = 0;  // every primitive, positions then normals
  GLsizei bufferVertices_ = 0;
  bool lit_ = true, cull_ = true;
  GLenum front_ = GL_CW;
  size_t drawn_ = 0;
  float renderScale_ = 1.0f;
  GLuint stretchTexture_ = 0;  // the scene drawn small, copied out to be stretched
  int stretchWidth_ = 0, stretchHeight_ = 0;
  // The renderers of the pass being drawn; kept between frames so drawing
  // allocates nothing.
  std::vector<const MeshRenderer*> order_;
  std::vector<PlaneOccluder> occluders_;
};

}  // namespace busway
