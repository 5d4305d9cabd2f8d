#include "app/window/gl_scene_renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "app/window/plane_occluder.h"
#include "app/window/view_frustum.h"
#include "app/window/view_math.h"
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
  const Color zenith{0.30f, 0.50f, 0.82f}, horizon{0.78f, 0.85f, 0.92f};
  const Color ground = RenderSettings::state().groundColor;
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

// What the camera draws (its layers and distances) and what lies in its view.
bool Seen(const Camera& camera, const ViewFrustum& frustum, const MeshRenderer& r) {
  return camera.Draws(r) && frustum.Overlaps(r.bounds());
}

// A lamp that is lit shows its own colour whatever the sun does.
bool Emissive(const Material& m) { return m.HasProperty("_Emission") && m.GetFloat("_Emission") > 0.0f; }

void SetUpLight() {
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

void SetUpFog() {
  const RenderSettingsState& settings = RenderSettings::state();
  if (!settings.fog) return glDisable(GL_FOG);
  const GLfloat color[4] = {settings.fogColor.r, settings.fogColor.g, settings.fogColor.b, 1.0f};
  glEnable(GL_FOG);
  glFogi(GL_FOG_MODE, GL_EXP2);
  glFogf(GL_FOG_DENSITY, settings.fogDensity);
  glFogfv(GL_FOG_COLOR, color);
}

}  // namespace

GlSceneRenderer::GlSceneRenderer() {
  std::vector<Vector3> positions, normals;
  for (PrimitiveType shape : {PrimitiveType::Box, PrimitiveType::Cylinder, PrimitiveType::Cone, PrimitiveType::Plane,
                              PrimitiveType::Sphere}) {
    size_t i = static_cast<size_t>(shape);
    meshes_[i] = PrimitiveMesh::Build(shape);
    ranges_[i] = {static_cast<GLint>(positions.size()), static_cast<GLsizei>(meshes_[i].vertexCount())};
    positions.insert(positions.end(), meshes_[i].positions.begin(), meshes_[i].positions.end());
    normals.insert(normals.end(), meshes_[i].normals.begin(), meshes_[i].normals.end());
  }
  // One buffer on the card for every shape: a draw names a range of it, and
  // nothing is copied again frame after frame.
  bufferVertices_ = static_cast<GLsizei>(positions.size());
  positions.insert(positions.end(), normals.begin(), normals.end());
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.size() * sizeof(Vector3)), positions.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

GlSceneRenderer::~GlSceneRenderer() {
  if (buffer_) glDeleteBuffers(1, &buffer_);
  if (stretchTexture_) glDeleteTextures(1, &stretchTexture_);
}

void GlSceneRenderer::set_renderScale(float scale) {
  renderScale_ = std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.0f) : 1.0f;
}

Camera* GlSceneRenderer::ViewCamera() {
  if (Camera* main = Camera::main()) return main;
  for (Camera* camera : Camera::allCameras()) {
    if (camera->drawsWholeScreen()) return camera;  // an inset is drawn over the view, never as it
  }
  return nullptr;
}

void GlSceneRenderer::Draw(Camera* camera, int width, int height) {
  if (renderScale_ >= 1.0f || width <= 0 || height <= 0) return DrawAt(camera, width, height);
  int w = std::max(1, static_cast<int>(std::lround(width * renderScale_)));
  int h = std::max(1, static_cast<int>(std::lround(height * renderScale_)));
  DrawAt(camera, w, h);
  Stretch(w, h, width, height);
}

// The scene, drawn in the lower left corner, is copied into a texture and
// drawn back over the whole window, smoothed.
void GlSceneRenderer::Stretch(int fromWidth, int fromHeight, int width, int height) {
  if (!stretchTexture_) glGenTextures(1, &stretchTexture_);
  glBindTexture(GL_TEXTURE_2D, stretchTexture_);
  if (stretchWidth_ < fromWidth || stretchHeight_ < fromHeight) {
    stretchWidth_ = std::max(stretchWidth_, fromWidth);
    stretchHeight_ = std::max(stretchHeight_, fromHeight);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, stretchWidth_, stretchHeight_, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, fromWidth, fromHeight);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_TEXTURE_2D);
  glColor4f(1, 1, 1, 1);
  const float u = static_cast<float>(fromWidth) / stretchWidth_, v = static_cast<float>(fromHeight) / stretchHeight_;
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0); glVertex2f(-1, -1);
  glTexCoord2f(u, 0); glVertex2f(1, -1);
  glTexCoord2f(u, v); glVertex2f(1, 1);
  glTexCoord2f(0, v); glVertex2f(-1, 1);
  glEnd();
  glDisable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, 0);
  glEnable(GL_DEPTH_TEST);
}

void GlSceneRenderer::DrawAt(Camera* camera, int width, int height) {
  glViewport(0, 0, width, height);
  Clear(camera);
  drawn_ = 0;
  if (!camera) return;
  BeginWorld(*camera, width, height);
  glm::mat4 view = ViewMatrix(camera->transform()->position(), camera->transform()->rotation());
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, nullptr);
  glNormalPointer(GL_FLOAT, 0, reinterpret_cast<const void*>(static_cast<size_t>(bufferVertices_) * sizeof(Vector3)));
  lit_ = cull_ = true;
  front_ = GL_CW;
  DrawRenderers(*camera, view, false);
  // The sky after the solid things, behind all of them: only the pixels they
  // left empty are filled, which a software renderer feels.
  if (camera->clearFlags == CameraClearFlags::Skybox) {
    DrawSky(*camera);
    BeginWorld(*camera, width, height);
    lit_ = cull_ = true;
    front_ = GL_CW;
  }
  // Shadows and glass blend over what is already there; they write no depth,
  // so two of them overlapping both show.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  DrawRenderers(*camera, view, true);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  EndWorld();
}

void GlSceneRenderer::BeginWorld(const Camera& camera, int width, int height) {
  glViewport(0, 0, width, height);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Faces turned away are skipped: every shape winds counter-clockwise seen
  // from outside, which the z mirror of the view turns clockwise on screen.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glEnable(GL_NORMALIZE);   // scaled transforms scale normals too
  // Solid things replace what is behind them: blending is left off until the
  // see-through ones, since reading back every pixel is what a software
  // renderer pays most for.
  glDisable(GL_BLEND);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(glm::value_ptr(PerspectiveMatrix(camera.fieldOfView(), camera.aspect(), camera.nearClipPlane,
                                                 camera.farClipPlane)));
  glMatrixMode(GL_MODELVIEW);
  const Transform* t = camera.transform();
  glLoadMatrixf(glm::value_ptr(ViewMatrix(t->position(), t->rotation())));
  SetUpLight();  // the light's direction is taken in the view set just above
  SetUpFog();
}

void GlSceneRenderer::EndWorld() {
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
}

// Under a sky only the depth is cleared: the sky fills every pixel the solid
// things leave, so clearing the colours too would write each pixel twice.
void GlSceneRenderer::Clear(const Camera* camera) {
  glClearDepth(1.0);
  if (camera && camera->clearFlags == CameraClearFlags::Skybox) return glClear(GL_DEPTH_BUFFER_BIT);
  Color c = SkyAt(0.0f, SkyTint());
  if (camera && camera->clearFlags == CameraClearFlags::SolidColor) c = camera->backgroundColor;
  glClearColor(c.r, c.g, c.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// A grid over the screen coloured by where each of its points looks, so the
// horizon sits where the camera sees it, tilted and rolled with it. Under fog
// the horizon takes the fog's colour, so distant ground melts into the sky.
void GlSceneRenderer::DrawSky(const Camera& camera) {
  const Color tint = SkyTint();
  const RenderSettingsState& settings = RenderSettings::state();
  const Vector3 eye = camera.transform()->position();
  auto vertex = [&](float vx, float vy) {
    Vector3 ray = (camera.ViewportToWorldPoint({vx, vy, 1.0f}) - eye).normalized();
    Color c = SkyAt(ray.y, tint);
    if (settings.fog && ray.y >= 0.0f) {
      c = Color::Lerp(c, settings.fogColor, std::exp(-ray.y * 6.0f));  // thickest along the horizon
    } else if (settings.fog) {
      // The ground where this ray meets it, fogged as OpenGL fogs (exp2) at that distance.
      float distance = std::max(eye.y, 0.1f) / std::max(-ray.y, 1e-4f);
      float seen = settings.fogDensity * distance;
      c = Color::Lerp(settings.fogColor, settings.groundColor, std::exp(-seen * seen));
    }
    glColor4f(c.r, c.g, c.b, 1.0f);
    // Just inside the far end of the depth range: behind everything drawn.
    glVertex3f(vx * 2.0f - 1.0f, vy * 2.0f - 1.0f, 0.99999f);
  };
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  std::array<bool, kSkyCells * kSkyCells> covered{};
  CoveredSkyCells(camera, covered);
  for (int row = 0; row < kSkyCells; ++row) {
    float y0 = static_cast<float>(row) / kSkyCells, y1 = static_cast<float>(row + 1) / kSkyCells;
    // Each run of cells left open as one strip, cut from the whole row's strip:
    // the same triangles, so the same colours.
    for (int col = 0; col < kSkyCells;) {
      if (covered[row * kSkyCells + col]) {
        ++col;
        continue;
      }
      int end = col;
      while (end < kSkyCells && !covered[row * kSkyCells + end]) ++end;
      glBegin(GL_TRIANGLE_STRIP);
      for (int c = col; c <= end; ++c) {
        float x = static_cast<float>(c) / kSkyCells;
        vertex(x, y0);
        vertex(x, y1);
      }
      glEnd();
      col = end;
    }
  }
  glDepthMask(GL_TRUE);
}

// The sky's cells an opaque plane in view covers whole on the screen (the
// floor, below the horizon): the sky would fail the depth test at every
// pixel of them, so they are left out, and with them a pass over most of the
// screen. Only the part of a plane drawn nearer than the sky counts.
void GlSceneRenderer::CoveredSkyCells(const Camera& camera, std::array<bool, kSkyCells * kSkyCells>& covered) const {
  if (occluders_.empty()) return;
  const glm::mat4 viewProjection = CameraViewProjection(camera);
  auto row = [&viewProjection](int i) {
    return glm::vec4(viewProjection[0][i], viewProjection[1][i], viewProjection[2][i], viewProjection[3][i]);
  };
  // Nearer than the sky's depth (0.99999), with room to spare: z <= 0.9999 w.
  const glm::vec4 nearerThanSky = row(3) * 0.9999f - row(2);
  constexpr int kCorners = kSkyCells + 1;
  // A pixel's width of margin at the largest screens, so a cell is only left
  // out where the plane covers every pixel of it.
  constexpr float kInset = 1.0f / 4096.0f;
  std::array<bool, kCorners * kCorners> inside{};
  for (const PlaneOccluder& occluder : occluders_) {
    std::vector<glm::vec2> outline = occluder.Outline(viewProjection, nearerThanSky);
    if (outline.empty()) continue;
    for (int y = 0; y < kCorners; ++y) {
      for (int x = 0; x < kCorners; ++x) {
        glm::vec2 corner(static_cast<float>(x) / kSkyCells, static_cast<float>(y) / kSkyCells);
        inside[y * kCorners + x] = InsideConvex(outline, corner, kInset);
      }
    }
    for (int y = 0; y < kSkyCells; ++y) {
      for (int x = 0; x < kSkyCells; ++x) {
        covered[y * kSkyCells + x] = covered[y * kSkyCells + x] ||
            (inside[y * kCorners + x] && inside[y * kCorners + x + 1] && inside[(y + 1) * kCorners + x] &&
             inside[(y + 1) * kCorners + x + 1]);
      }
    }
  }
}

// Solid renderers nearest first: what they hide then fails the depth test
// before it is shaded, which a software renderer feels. See-through ones
// farthest first, so each blends over what lies behind it. What an opaque
// plane in view hides wholly (the land's tiles under the floor) is not drawn
// at all: a software renderer pays for a hidden pixel nearly as for a shown one.
void GlSceneRenderer::Select(const Camera& camera, bool seeThrough, std::vector<PlaneOccluder>& occluders,
                             std::vector<const MeshRenderer*>& out) {
  out.clear();
  const ViewFrustum frustum(CameraViewProjection(camera));
  FindOccluders(camera, frustum, occluders);
  auto hidden = [&occluders](const MeshRenderer& r) {
    Bounds box = r.bounds();
    return std::any_of(occluders.begin(), occluders.end(), [&box](const PlaneOccluder& o) { return o.Hides(box); });
  };
  for (const MeshRenderer* r : RenderSystem::Get().renderers()) {
    if ((r->sharedMaterial()->color().a < 1.0f) == seeThrough && Seen(camera, frustum, *r) && !hidden(*r)) {
      out.push_back(r);
    }
  }
  const Vector3 eye = camera.transform()->position();
  auto distance = [&eye](const MeshRenderer* r) { return (r->transform()->position() - eye).sqrMagnitude(); };
  if (seeThrough) {
    std::stable_sort(out.begin(), out.end(), [&](const auto* a, const auto* b) { return distance(a) > distance(b); });
  } else {
    // Opaque planes last: they are the land, under what stands on it, so
    // where something stands they fail the depth test instead of being
    // shaded and then covered.
    std::stable_sort(out.begin(), out.end(), [&](const auto* a, const auto* b) {
      bool planeA = a->shape() == PrimitiveType::Plane, planeB = b->shape() == PrimitiveType::Plane;
      return planeA != planeB ? planeB : distance(a) < distance(b);
    });
  }
}

// Every opaque plane the camera draws, as the room it hides.
void GlSceneRenderer::FindOccluders(const Camera& camera, const ViewFrustum& frustum, std::vector<PlaneOccluder>& out) {
  out.clear();
  const Vector3 eye = camera.transform()->position();
  for (const MeshRenderer* r : RenderSystem::Get().renderers()) {
    if (r->shape() != PrimitiveType::Plane || r->sharedMaterial()->color().a < 1.0f || !Seen(camera, frustum, *r)) {
      continue;
    }
    const Transform* t = r->transform();
    glm::mat4 model = ModelMatrix(t->position(), t->rotation(), t->lossyScale());
    std::array<Vector3, 4> corners;
    const float h = 0.5f;  // a plane is 1x1 in x-z before scaling
    const glm::vec4 local[4] = {{-h, 0, -h, 1}, {-h, 0, h, 1}, {h, 0, h, 1}, {h, 0, -h, 1}};
    for (int i = 0; i < 4; ++i) {
      glm::vec4 p = model * local[i];
      corners[i] = {p.x, p.y, p.z};
    }
    if (auto occluder = PlaneOccluder::Make(corners, eye, frustum.nearPlane())) out.push_back(*occluder);
  }
}

void GlSceneRenderer::DrawRenderers(const Camera& camera, const glm::mat4& view, bool seeThrough) {
  Select(camera, seeThrough, occluders_, order_);
  for (const MeshRenderer* r : order_) DrawOne(*r, view);
}

void GlSceneRenderer::DrawOne(const MeshRenderer& r, const glm::mat4& view) {
  const Transform* t = r.transform();
  glLoadMatrixf(glm::value_ptr(view * ModelMatrix(t->position(), t->rotation(), t->lossyScale())));
  const Material& material = *r.sharedMaterial();
  bool lit = !Emissive(material);
  if (lit != lit_) {
    lit ? glEnable(GL_LIGHTING) : glDisable(GL_LIGHTING);
    lit_ = lit;
  }
  // A plane is seen from both sides; a mirrored transform turns the winding round.
  Vector3 s = t->lossyScale();
  GLenum front = s.x * s.y * s.z < 0.0f ? GL_CCW : GL_CW;
  bool cull = r.shape() != PrimitiveType::Plane;
  if (cull != cull_) {
    cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    cull_ = cull;
  }
  if (front != front_) {
    glFrontFace(front);
    front_ = front;
  }
  const Color& c = material.color();
  glColor4f(c.r, c.g, c.b, c.a);
  const Range& range = ranges_[static_cast<size_t>(r.shape())];
  glDrawArrays(GL_TRIANGLES, range.first, range.count);
  ++drawn_;
}

void GlSceneRenderer::CollectTriangles(const Camera& camera, WorldTriangles& out) const {
  out = {};
  std::vector<const MeshRenderer*> order;
  std::vector<PlaneOccluder> occluders;
  for (bool seeThrough : {false, true}) {
    Select(camera, seeThrough, occluders, order);
    for (const MeshRenderer* r : order) AppendTriangles(*r, out);
    if (!seeThrough) out.solidVertexCount = out.vertexCount();
  }
}

void GlSceneRenderer::AppendTriangles(const MeshRenderer& r, WorldTriangles& out) const {
  const Transform* t = r.transform();
  glm::mat4 model = ModelMatrix(t->position(), t->rotation(), t->lossyScale());
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
  const PrimitiveMesh& mesh = meshes_[static_cast<size_t>(r.shape())];
  const Color& c = r.sharedMaterial()->color();
  for (size_t i = 0; i < mesh.vertexCount(); ++i) {
    glm::vec4 p = model * glm::vec4(ToGlm(mesh.positions[i]), 1.0f);
    glm::vec3 n = glm::normalize(normalMatrix * ToGlm(mesh.normals[i]));
    out.positions.insert(out.positions.end(), {p.x, p.y, p.z});
    out.normals.insert(out.normals.end(), {n.x, n.y, n.z});
    out.colours.insert(out.colours.end(), {c.r, c.g, c.b, c.a});
  }
}

}  // namespace busway
