#pragma once
// A real HTTP server on 127.0.0.1 (a port the system picks) for the SDK tests,
// plus pictures made on the spot. Handlers that hold a request open wait on
// Hold() until Release(), which the destructor calls before stopping.

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace busway::testing {

class LocalServer {
 public:
  LocalServer();
  ~LocalServer();

  httplib::Server& http() { return server_; }
  std::string Url(const std::string& path) const;
  // Blocks a handler until Release (a server that hangs).
  void Hold();
  void Release();

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
};

// A w x h picture whose pixel (x, y) is (x * 40, y * 40, 200, 255).
std::vector<unsigned char> TestPixels(int w, int h);
std::string MakePng(int w, int h);
std::string MakeJpeg(int w, int h);

}  // namespace busway::testing
