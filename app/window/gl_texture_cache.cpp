/*
 * Get finds an engine texture's copy by its address and, on a miss, sends the pixels through
 * Upload, which stamps the new id with a running number. UploadOf reads that stamp back for
 * callers comparing two frames. The stamps belong to the process rather than to one cache, because
 * Upload is static and works without an instance.
 */
#include "app/window/gl_texture_cache.h"

namespace busway {
namespace {
std::unordered_map<GLuint, uint64_t>& Uploads() {
  static std::unordered_map<GLuint, uint64_t> uploads;
  return uploads;
}
// Raised before each use, so the first stamp is 1 and 0 stays free to mean no upload.
uint64_t lastUpload = 0;
}  // namespace

uint64_t GlTextureCache::UploadOf(GLuint id) {
  if (!id) return 0;
  auto it = Uploads().find(id);
  return it == Uploads().end() ? 0 : it->second;
}

GlTextureCache::~GlTextureCache() {
  for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.id);
}

GLuint GlTextureCache::Upload(int width, int height, const void* rgba, int pitch) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // OpenGL counts the row length in pixels: a pitch of 256 bytes is 64. The setting outlives this
  // call, so it goes back to 0 below.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch / 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  Uploads()[id] = ++lastUpload;
  return id;
}

GLuint GlTextureCache::Get(const std::shared_ptr<const Texture>& texture) {
  if (!texture || texture->empty()) return 0;
  auto it = entries_.find(texture.get());
  // A new texture may sit at the address of a freed one: trust the entry only if it still points at it.
  if (it != entries_.end() && it->second.source.lock() == texture) return it->second.id;
  // The entry is about to be overwritten, and with it the last record of the old id.
  if (it != entries_.end()) glDeleteTextures(1, &it->second.id);
  GLuint id = Upload(texture->width(), texture->height(), texture->pixels().data(), texture->width() * 4);
  entries_[texture.get()] = Entry{texture, id};
  return id;
}

void GlTextureCache::DropUnused() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace busway
