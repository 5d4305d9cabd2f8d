#pragma once
// Downloads pictures on worker threads, all at once, and decodes them. Links
// are http(s) or asset://relative/path for pictures shipped under the asset
// folder; anything else is refused. Each Download counts as BackgroundWork
// until its callback has returned, so a deterministic run waits for it.
//
// The callback runs on the worker thread: hop to the main thread
// (MainThread::Post) before touching engine objects. Downloads still running
// when the downloader is destroyed are cancelled and their callbacks never run.

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "sdk/net/fetch.h"
#include "sdk/net/decoded_image.h"

namespace busway {

struct ImageResult {
  std::string url;
  std::optional<DecodedImage> image;
  std::string error;  // empty when `image` holds the picture
  bool ok() const { return image.has_value(); }
};

class ImageDownloader {
 public:
  using Callback = std::function<void(ImageResult)>;

  ImageDownloader();
  ~ImageDownloader();
  ImageDownloader(const ImageDownloader&) = delete;
  ImageDownloader& operator=(const ImageDownloader&) = delete;

  // The folder asset:// links are read from (normally the bundled data folder).
  void set_assetFolder(std::string folder);
  // file:// is never allowed here, whatever the limits say.
  void set_limits(const FetchLimits& limits);

  void Download(std::string url, Callback done);
  // Downloads started and not yet delivered.
  int pending() const;

 private:
  struct Job {
    std::thread thread;
    std::atomic<bool> finished{false};
  };
  ImageResult Run(const std::string& url) const;
  ImageResult ReadAsset(const std::string& url) const;
  void ReapFinished();

  mutable std::mutex mutex_;
  std::string assetFolder_;
  FetchLimits limits_;
  std::atomic<bool> cancel_{false};
  std::list<std::unique_ptr<Job>> jobs_;
};

}  // namespace busway
