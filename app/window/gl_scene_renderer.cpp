#include "app/window/gl_scene_renderer.h"

#include <algorithm>
#include <cmath>

#include "app/window/mat4.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/render.h"

namespace busway {
namespace {

// Where the sun sits when a scene has no light of its own: high, from the front left.
const Vector3 kDefaultLightTravel = Quaternion::Euler(50.0f, -30.0f, 0.0f) * Vector3::forward();

Color Scaled(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a}; }

// The sky material tints a sky drawn by the app: grey 0.5 leaves it as it is
// (the tint counts double), "_Exposure" brightens it.
Color SkyTint() {
  const Material& sky = *RenderSettings::skybox();
  float exposure = sky.HasProperty("_Exposure") ? sky.GetFloat("_Exposure") : 1.0f;
  Color t = sky.color();
  return {t.r * 2.0f * exposure, t.g * 2.0f * exposure, t.b * 2.0f * exposure, 1.0f};
}

Color Tinted(Color c, Color tint) {
  return {std::min(c.r * tint.r, 1.0f), std::min(c.g * tint.g, 1.0f), std::min(c.b * tint.b, 1.0f), 1.0f};
}

// A daylight sky by the height of the view ray (sine of its elevation): pale
// at the horizon, deeper blue overhead, a dull ground below.
Color SkyAt(float sinElevation, Color tint) {
  const Color zenith{0.30f, 0.50f, 0.82f}, horizon{0.78f, 0.85f, 0.92f}, ground{0.36f, 0.35f, 0.33f};
  Color c = sinElevation >= 0.0f ? Color::LerpUnclamped(horizon, zenith, std::sqrt(sinElevation))
                                 : Color::Lerp(horizon, ground, -sinElevation * 8.0f);
  return Tinted(c, tint);
}

const Light* SunLight() {
  for (const Light* l : Light::allLights()) {
    if (l->type == LightType::Directional) return l;
  }
  return nullptr;
}

}  // namespace

GlSceneRenderer::GlSceneRenderer() {
  for (PrimitiveType shape : {PrimitiveType::Box, PrimitiveType::Cylinder, PrimitiveType::Cone, PrimitiveType::Plane,
                              PrimitiveType::Sphere}) {
    meshes_[static_cast<size_t>(shape)] = PrimitiveMesh::Build(shape);
  }
}

Camera* GlSceneRenderer::ViewCamera() {
  if (Camera* main = Camera::main()) return main;
  const auto& all = Camera::allCameras();
  return all.empty() ? nullptr : all.front();
}

void GlSceneRenderer::Draw(Camera* camera, int width, int height) {
  glViewport(0, 0, width, height);
  Clear(camera);
  if (!camera) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);  // the z mirror of the view flips winding; planes are seen from both sides
  glEnable(GL_NORMALIZE);   // scaled transforms scale normals too
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  glMatrixMode(GL_PROJECTION);
  const Transform* t = camera->transform();
  glLoadMatrixf(Mat4::Perspective(camera->fieldOfView(), camera->aspect(), camera->nearClipPlane,
                                  camera->farClipPlane).data());
  glMatrixMode(GL_MODELVIEW);
  Mat4 view = Mat4::View(t->position(), t->rotation());
  glLoadMatrixf(view.data());
  SetUpLight();  // the light's direction is taken in the view set just above
  SetUpFog();
  DrawRenderers(*camera, view);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
}

void GlSceneRenderer::Clear(const Camera* camera) {
  Color c = SkyAt(0.0f, SkyTint());
  if (camera && camera->clearFlags == CameraClearFlags::SolidColor) c = camera->backgroundColor;
  glClearColor(c.r, c.g, c.b, 1.0f);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (camera && camera->clearFlags == CameraClearFlags::Skybox) DrawSky(*camera);
}

// A grid over the screen coloured by where each of its points looks, so the
// horizon sits where the camera sees it, tilted and rolled with it.
void GlSceneRenderer::DrawSky(const Camera& camera) {
  constexpr int kCells = 16;
  const Color tint = SkyTint();
  const Vector3 eye = camera.transform()->position();
  auto vertex = [&](float vx, float vy) {
    Vector3 ray = (camera.ViewportToWorldPoint({vx, vy, 1.0f}) - eye).normalized();
    Color c = SkyAt(ray.y, tint);
    glColor4f(c.r, c.g, c.b, 1.0f);
    glVertex2f(vx * 2.0f - 1.0f, vy * 2.0f - 1.0f);
  };
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  for (int row = 0; row < kCells; ++row) {
    float y0 = static_cast<float>(row) / kCells, y1 = static_cast<float>(row + 1) / kCells;
    glBegin(GL_TRIANGLE_STRIP);
    for (int col = 0; col <= kCells; ++col) {
      float x = static_cast<float>(col) / kCells;
      vertex(x, y0);
      vertex(x, y1);
    }
    glEnd();
  }
}

void GlSceneRenderer::SetUpLight() {
  const RenderSettingsState& settings = RenderSettings::state();
  const Light* sun = SunLight();
  Vector3 travel = sun ? sun->transform()->forward() : kDefaultLightTravel;
  Color diffuse = sun ? Scaled(sun->color, sun->intensity) : Color::white();
  // OpenGL wants the direction toward the light, w = 0 for a light at infinity.
  const GLfloat position[4] = {-travel.x, -travel.y, -travel.z, 0.0f};
  const GLfloat diffuseRgba[4] = {diffuse.r, diffuse.g, diffuse.b, 1.0f};
  const GLfloat none[4] = {0, 0, 0, 1};
  const GLfloat ambient[4] = {settings.ambientLight.r, settings.ambientLight.g, settings.ambientLight.b, 1.0f};
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuseRgba);
  glLightfv(GL_LIGHT0, GL_AMBIENT, none);
  glLightfv(GL_LIGHT0, GL_SPECULAR, none);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  glEnable(GL_COLOR_MATERIAL);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
}

void GlSceneRenderer::SetUpFog() {
  const RenderSettingsState& settings = RenderSettings::state();
  if (!settings.fog) return glDisable(GL_FOG);
  const GLfloat color[4] = {settings.fogColor.r, settings.fogColor.g, settings.fogColor.b, 1.0f};
  glEnable(GL_FOG);
  glFogi(GL_FOG_MODE, GL_EXP2);
  glFogf(GL_FOG_DENSITY, settings.fogDensity);
  glFogfv(GL_FOG_COLOR, color);
}

// Solid renderers first, writing depth; then the see-through ones back to
// front without writing depth, so each shows what lies behind it.
void GlSceneRenderer::DrawRenderers(const Camera& camera, const Mat4& view) {
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  seeThrough_.clear();
  const Vector3 eye = camera.transform()->position();
  for (const MeshRenderer* r : RenderSystem::Get().renderers()) {
    if (!camera.Draws(*r)) continue;
    if (r->sharedMaterial()->color().a < 1.0f) {
      seeThrough_.emplace_back((r->transform()->position() - eye).sqrMagnitude(), r);
      continue;
    }
    DrawOne(*r, view);
  }
  if (!seeThrough_.empty()) {
    std::sort(seeThrough_.begin(), seeThrough_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    glDepthMask(GL_FALSE);
    for (const auto& [distance, r] : seeThrough_) DrawOne(*r, view);
    glDepthMask(GL_TRUE);
  }
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
}

void GlSceneRenderer::DrawOne(const MeshRenderer& r, const Mat4& view) {
  const Transform* t = r.transform();
  glLoadMatrixf((view * Mat4::Model(t->position(), t->rotation(), t->lossyScale())).data());
  const Color& c = r.sharedMaterial()->color();
  glColor4f(c.r, c.g, c.b, c.a);
  const PrimitiveMesh& mesh = meshes_[static_cast<size_t>(r.shape())];
  glVertexPointer(3, GL_FLOAT, sizeof(Vector3), mesh.positions.data());
  glNormalPointer(GL_FLOAT, sizeof(Vector3), mesh.normals.data());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(mesh.vertexCount()));
}

}  // namespace busway
