#pragma once
// OpenGL copies of engine textures, uploaded once each and dropped when the
// engine texture is gone.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "app/window/gl.h"
#include "engine/render/texture.h"

namespace busway {

class GlTextureCache {
 public:
  GlTextureCache() = default;
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;
  ~GlTextureCache();

  // 0 for an empty texture.
  GLuint Get(const std::shared_ptr<const Texture>& texture);
  // Frees the copies of textures nobody holds any more.
  void DropUnused();

  // A texture from RGBA8 rows of `pitch` bytes, top row first, linear filtering, clamped.
  static GLuint Upload(int width, int height, const void* rgba, int pitch);
  // Which upload the texture `id` now holds (0 for none): OpenGL hands a freed
  // id out again, so the id alone does not tell two pictures apart.
  static uint64_t UploadOf(GLuint id);

 private:
  struct Entry {
    std::weak_ptr<const Texture> source;
    GLuint id = 0;
  };
  std::unordered_map<const Texture*, Entry> entries_;
};

}  // namespace busway
