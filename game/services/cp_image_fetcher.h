#pragma once
// Campaign pictures: fetched on worker threads (http/https with the fetch
// limits, or asset:// files under the shipped data folder) and decoded into
// textures. Each download counts as background work until its callback has
// returned, so a deterministic run waits for it instead of racing ahead.
//
// It decodes with stb_image itself rather than through the network module's
// image type, which shares its name with the interface's image widget.

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/render/texture.h"
#include "sdk/net/fetch.h"

namespace busway {

class CpImageFetcher {
 public:
  // The texture, or null with the reason.
  using Done = std::function<void(std::shared_ptr<const Texture>, std::string error)>;
  static constexpr long long kMaxPixels = 4096LL * 4096;

  CpImageFetcher() = default;
  ~CpImageFetcher();  // cancels running downloads; their callbacks never run

  void set_assetFolder(std::string folder);
  void set_limits(const FetchLimits& limits);
  // `done` runs on a worker thread.
  void Download(const std::string& url, Done done);

  // Decodes PNG, JPEG, BMP or GIF bytes; null with the reason otherwise.
  static std::shared_ptr<const Texture> Decode(const std::string& bytes, const std::string& name, std::string& error);

 private:
  struct Job {
    std::thread thread;
    std::atomic<bool> finished{false};
  };
  std::string Read(const std::string& url, std::string& error) const;

  mutable std::mutex mutex_;
  std::string assetFolder_;
  FetchLimits limits_;
  std::atomic<bool> cancel_{false};
  std::list<std::unique_ptr<Job>> jobs_;
};

}  // namespace busway
