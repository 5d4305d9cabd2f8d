#pragma once
// Campaign pictures: downloads on worker threads, decoded into textures. Kept
// apart from the interface code, whose image widget shares a name with the
// download library's decoded picture.

#include <functional>
#include <memory>
#include <string>

#include "engine/render/texture.h"
#include "sdk/net/fetch.h"

namespace busway {

class ImageDownloader;

class CpImageFetcher {
 public:
  // The texture, or null with the reason.
  using Done = std::function<void(std::shared_ptr<const Texture>, std::string error)>;

  CpImageFetcher();
  ~CpImageFetcher();  // cancels running downloads; their callbacks never run

  void set_assetFolder(std::string folder);
  void set_limits(const FetchLimits& limits);
  // `done` runs on a worker thread.
  void Download(const std::string& url, Done done);

 private:
  std::unique_ptr<ImageDownloader> downloader_;
};

}  // namespace busway
