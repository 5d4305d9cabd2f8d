/*
 * Runs each accepted download on its own thread, which fetches or reads the bytes, decodes them,
 * calls the callback and then marks its Job finished. Finished threads are joined by the next
 * Download, the rest by the destructor. mutex_ guards the job list, the folder and the limits,
 * while the atomic cancel_ is read without it.
 */
#include "sdk/net/image_downloader.h"

#include <filesystem>

#include "engine/core/json_input.h"
#include "engine/core/main_thread.h"

namespace busway {
namespace fs = std::filesystem;

namespace {
constexpr std::string_view kAssetPrefix = "asset://";

// Shipped pictures are named relative to the asset folder; nothing may climb out of it.
bool IsSafeRelative(const fs::path& path) {
  if (path.empty() || path.is_absolute() || path.has_root_name()) return false;
  // Compares whole components: "a..b.png" passes, while "ui/../logo.png" is refused even though it
  // would end up inside the folder.
  for (const auto& part : path) {
    if (part == "..") return false;
  }
  return true;
}
}  // namespace

ImageDownloader::ImageDownloader() = default;

ImageDownloader::~ImageDownloader() {
  cancel_ = true;
  std::list<std::unique_ptr<Job>> jobs;
  {
    std::lock_guard lock(mutex_);
    // The jobs are taken out under the lock but joined after it is released: a worker locks mutex_
    // to read its settings, so joining while holding it would deadlock.
    jobs.swap(jobs_);
  }
  for (auto& job : jobs) job->thread.join();
}

void ImageDownloader::set_assetFolder(std::string folder) {
  std::lock_guard lock(mutex_);
  assetFolder_ = std::move(folder);
}

void ImageDownloader::set_limits(const FetchLimits& limits) {
  std::lock_guard lock(mutex_);
  limits_ = limits;
}

int ImageDownloader::pending() const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (auto& job : jobs_) n += job->finished ? 0 : 1;
  return n;
}

void ImageDownloader::Download(std::string url, Callback done) {
  // Has to come before the lock, because ReapFinished takes the same non-recursive mutex. A
  // Download made from inside a callback does not join its own thread, since that job is not
  // marked finished yet.
  ReapFinished();
  std::lock_guard lock(mutex_);
  if (cancel_) return;  // shutting down: the destructor is already joining
  BackgroundWork::Begin();
  auto job = std::make_unique<Job>();
  Job* raw = job.get();
  jobs_.push_back(std::move(job));
  // mutex_ is still held here, so even if the worker ends at once, ReapFinished cannot see the job
  // before its thread member is assigned.
  raw->thread = std::thread([this, raw, url = std::move(url), done = std::move(done)] {
    ImageResult result = Run(url);
    if (!cancel_ && done) done(std::move(result));
    raw->finished = true;
    BackgroundWork::End();
  });
}

void ImageDownloader::ReapFinished() {
  std::list<std::unique_ptr<Job>> finished;
  {
    std::lock_guard lock(mutex_);
    for (auto it = jobs_.begin(); it != jobs_.end();) {
      if ((*it)->finished) {
        finished.push_back(std::move(*it));
        it = jobs_.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& job : finished) job->thread.join();
}

ImageResult ImageDownloader::Run(const std::string& url) const {
  if (url.rfind(kAssetPrefix, 0) == 0) return ReadAsset(url);
  ImageResult result;
  result.url = url;
  std::string scheme = UrlScheme(url);
  if (scheme != "http" && scheme != "https") {
    result.error = "refused picture link \"" + url + "\": only http, https and asset links are downloaded";
    return result;
  }
  FetchLimits limits;
  {
    // Copies the limits, so the mutex is not held during the transfer and a later set_limits does
    // not affect it.
    std::lock_guard lock(mutex_);
    limits = limits_;
  }
  limits.allowFile = false;
  // The pointer stays valid because the destructor joins the workers before the members go away.
  limits.cancel = &cancel_;
  FetchResult fetched = Fetch(url, limits);
  if (!fetched.ok()) {
    result.error = "picture " + url + ": " + fetched.error;
    return result;
  }
  std::string why;
  result.image = DecodeImage(fetched.body, &why);
  if (!result.image) result.error = "picture " + url + ": " + why;
  return result;
}

ImageResult ImageDownloader::ReadAsset(const std::string& url) const {
  ImageResult result;
  result.url = url;
  std::string folder;
  size_t maxBytes;
  {
    std::lock_guard lock(mutex_);
    folder = assetFolder_;
    maxBytes = limits_.maxBytes;
  }
  fs::path relative(url.substr(kAssetPrefix.size()));
  if (folder.empty()) {
    result.error = "picture " + url + ": no asset folder is configured";
    return result;
  }
  // Must precede the join below: appending an absolute path with / would discard the folder.
  if (!IsSafeRelative(relative)) {
    result.error = "refused picture link \"" + url + "\": asset paths stay inside the asset folder";
    return result;
  }
  fs::path path = fs::path(folder) / relative;
  std::string bytes, why;
  if (ReadInputFile(path.string(), maxBytes, bytes, &why) != FileRead::Ok) {
    result.error = "picture " + url + ": cannot read " + path.string() + ": " + why;
    return result;
  }
  result.image = DecodeImage(bytes, &why);
  if (!result.image) result.error = "picture " + url + ": " + why;
  return result;
}

}  // namespace busway
