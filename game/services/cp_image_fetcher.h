#pragma once
// Campaign pictures: downloaded by the network module's image downloader
// (http/https within the fetch limits, or asset:// files under the shipped data
// folder, on worker threads counted as background work) and made into textures.

#include <functional>
#include <memory>
#include <string>

#include "engine/render/texture.h"
#include "sdk/net/fetch.h"
#include "sdk/net/image_downloader.h"

namespace busway {

class CpImageFetcher {
 public:
  // The texture, or null with the reason.
  using Done = std::function<void(std::shared_ptr<const Texture>, std::string error)>;

  void set_assetFolder(std::string folder) { downloader_.set_assetFolder(std::move(folder)); }
  void set_limits(const FetchLimits& limits) { downloader_.set_limits(limits); }
  // `done` runs on a worker thread; destroying the fetcher cancels what is running.
  void Download(const std::string& url, Done done);

 private:
  ImageDownloader downloader_;
};

}  // namespace busway
