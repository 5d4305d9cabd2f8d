/*
 * Runs the HTTP server for the network tests on its own thread and produces test pictures in
 * memory. Handlers may block in Hold(), and Release() opens that gate for good, so a later Hold()
 * returns at once.
 */
#include "tests/sdk/net/local_server.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace busway::testing {

LocalServer::LocalServer() {
  port_ = server_.bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  while (!server_.is_running()) std::this_thread::yield();
}

LocalServer::~LocalServer() {
  // Must come before stop(): a handler still waiting in Hold() would keep the server thread from
  // finishing, and join() would hang.
  Release();
  server_.stop();
  thread_.join();
}

std::string LocalServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalServer::Hold() {
  std::unique_lock lock(mutex_);
  released_.wait(lock, [this] { return release_; });
}

void LocalServer::Release() {
  std::lock_guard lock(mutex_);
  release_ = true;
  released_.notify_all();
}

std::vector<unsigned char> TestPixels(int w, int h) {
  std::vector<unsigned char> rgba;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Colours wrap at 256: x = 7 gives 280, stored as 24.
      rgba.insert(rgba.end(), {static_cast<unsigned char>(x * 40), static_cast<unsigned char>(y * 40), 200, 255});
    }
  }
  return rgba;
}

namespace {
// The encoder may deliver its output in several pieces, so they are appended.
void Append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}
}  // namespace

std::string MakePng(int w, int h) {
  std::string out;
  auto pixels = TestPixels(w, h);
  stbi_write_png_to_func(Append, &out, w, h, 4, pixels.data(), w * 4);
  return out;
}

std::string MakeJpeg(int w, int h) {
  std::string out;
  auto pixels = TestPixels(w, h);
  stbi_write_jpg_to_func(Append, &out, w, h, 4, pixels.data(), 95);
  return out;
}

}  // namespace busway::testing
