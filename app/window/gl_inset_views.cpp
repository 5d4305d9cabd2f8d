/*
 * Shows cameras that cover part of the screen as textured quads, in two passes a frame. Capture
 * renders each through the shared scene renderer and copies the pixels out; Draw lays the copies
 * over the main view. Both use insets_, whose first used_ entries belong to the current frame, so
 * Capture has to run first.
 */
#include "app/window/gl_inset_views.h"

#include <algorithm>
#include <cmath>

#include "app/window/gl_scene_renderer.h"
#include "engine/render/camera.h"

namespace busway {

GlInsetViews::~GlInsetViews() {
  for (Inset& inset : insets_) {
    if (inset.texture) glDeleteTextures(1, &inset.texture);
  }
}

// The rect holds fractions of the screen from the lower left: x 0.7 and width 0.25 on 1000 pixels
// give 700 and 250.
Rect GlInsetViews::PlaceOf(const Camera& camera, int width, int height) {
  return {camera.rect.x * static_cast<float>(width), camera.rect.y * static_cast<float>(height),
          camera.rect.width * static_cast<float>(width), camera.rect.height * static_cast<float>(height)};
}

void GlInsetViews::Capture(GlSceneRenderer& scene, int width, int height) {
  // Entries past used_ keep their textures for later frames; only the destructor frees them.
  used_ = 0;
  for (Camera* camera : Camera::allCameras()) {
    if (camera->drawsWholeScreen()) continue;
    Rect place = PlaceOf(*camera, width, height);
    int w = static_cast<int>(std::lround(place.width)), h = static_cast<int>(std::lround(place.height));
    if (w < 2 || h < 2) continue;
    if (used_ == insets_.size()) insets_.emplace_back();
    Inset& inset = insets_[used_++];
    if (!inset.texture) glGenTextures(1, &inset.texture);
    glBindTexture(GL_TEXTURE_2D, inset.texture);
    // Storage only grows, each side on its own: 300x200 asked for 200x260 becomes 300x260. The old
    // pixels are lost, but the copy below refills the part shown.
    if (inset.textureWidth < w || inset.textureHeight < h) {
      inset.textureWidth = std::max(inset.textureWidth, w);
      inset.textureHeight = std::max(inset.textureHeight, h);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, inset.textureWidth, inset.textureHeight, 0, GL_RGB, GL_UNSIGNED_BYTE,
                   nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    // Drawn at its own size in the corner; the main view drawn next covers it.
    scene.Draw(camera, w, h);
    // Bound again because the scene's Draw leaves no texture bound after stretching a reduced
    // render scale.
    glBindTexture(GL_TEXTURE_2D, inset.texture);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, h);
    glBindTexture(GL_TEXTURE_2D, 0);
    inset.place = place;
    inset.width = w;
    inset.height = h;
    inset.mirrored = camera->mirrorImage;
  }
}

void GlInsetViews::Draw(int width, int height) {
  if (used_ == 0) return;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, width, 0, height, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  for (size_t i = 0; i < used_; ++i) {
    const Inset& inset = insets_[i];
    const Rect& r = inset.place;
    // A height of 200 gives 12 pixels; below 50 the minimum of 3 holds.
    float frame = std::max(3.0f, r.height * 0.06f);
    glColor4f(0.08f, 0.08f, 0.1f, 1.0f);
    glBegin(GL_QUADS);
    glVertex2f(r.x - frame, r.y - frame);
    glVertex2f(r.x + r.width + frame, r.y - frame);
    glVertex2f(r.x + r.width + frame, r.y + r.height + frame);
    glVertex2f(r.x - frame, r.y + r.height + frame);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, inset.texture);
    glColor4f(1, 1, 1, 1);
    // Only the filled corner is sampled: 200 pixels of 300 give u = 0.67, and a mirror runs from
    // 0.67 down to 0.
    float u = static_cast<float>(inset.width) / static_cast<float>(inset.textureWidth);
    float v = static_cast<float>(inset.height) / static_cast<float>(inset.textureHeight);
    float left = inset.mirrored ? u : 0.0f, right = inset.mirrored ? 0.0f : u;
    glBegin(GL_QUADS);
    glTexCoord2f(left, 0); glVertex2f(r.x, r.y);
    glTexCoord2f(right, 0); glVertex2f(r.x + r.width, r.y);
    glTexCoord2f(right, v); glVertex2f(r.x + r.width, r.y + r.height);
    glTexCoord2f(left, v); glVertex2f(r.x, r.y + r.height);
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
  }
  glEnable(GL_DEPTH_TEST);
}

}  // namespace busway
