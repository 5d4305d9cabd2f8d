#include "game/services/cp_image_fetcher.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_GIF
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include "stb_image.h"
#pragma GCC diagnostic pop

#include "engine/core/main_thread.h"

namespace busway {
namespace fs = std::filesystem;

CpImageFetcher::~CpImageFetcher() {
  cancel_ = true;
  std::list<std::unique_ptr<Job>> jobs;
  {
    std::lock_guard lock(mutex_);
    jobs.swap(jobs_);
  }
  for (auto& job : jobs) job->thread.join();
}

void CpImageFetcher::set_assetFolder(std::string folder) {
  std::lock_guard lock(mutex_);
  assetFolder_ = std::move(folder);
}

void CpImageFetcher::set_limits(const FetchLimits& limits) {
  std::lock_guard lock(mutex_);
  limits_ = limits;
  limits_.allowFile = false;
}

void CpImageFetcher::Download(const std::string& url, Done done) {
  std::lock_guard lock(mutex_);
  if (cancel_) return;
  for (auto it = jobs_.begin(); it != jobs_.end();) {
    if ((*it)->finished) {
      (*it)->thread.join();
      it = jobs_.erase(it);
    } else {
      ++it;
    }
  }
  BackgroundWork::Begin();
  auto job = std::make_unique<Job>();
  Job* raw = job.get();
  jobs_.push_back(std::move(job));
  raw->thread = std::thread([this, raw, url, done = std::move(done)] {
    std::string error;
    std::string bytes = Read(url, error);
    std::shared_ptr<const Texture> texture;
    if (error.empty()) texture = Decode(bytes, url, error);
    if (!cancel_ && done) done(std::move(texture), error.empty() ? error : url.substr(0, 128) + ": " + error);
    raw->finished = true;
    BackgroundWork::End();
  });
}

std::string CpImageFetcher::Read(const std::string& url, std::string& error) const {
  std::string folder;
  FetchLimits limits;
  {
    std::lock_guard lock(mutex_);
    folder = assetFolder_;
    limits = limits_;
  }
  limits.cancel = &cancel_;
  std::string scheme = UrlScheme(url);
  if (scheme == "http" || scheme == "https") {
    FetchResult result = Fetch(url, limits);
    if (!result.ok()) error = result.error;
    return result.body;
  }
  if (scheme != "asset") {
    error = "only http, https and asset links are downloaded";
    return {};
  }
  // Shipped pictures are named relative to the asset folder; nothing may climb out of it.
  fs::path relative(url.substr(std::string("asset://").size()));
  bool safe = !relative.empty() && !relative.is_absolute() && !relative.has_root_name();
  for (const auto& part : relative) safe = safe && part != "..";
  if (!safe || folder.empty()) {
    error = "asset link outside the asset folder";
    return {};
  }
  fs::path path = fs::path(folder) / relative;
  std::error_code ec;
  auto size = fs::file_size(path, ec);
  if (ec) {
    error = "cannot read " + path.string();
    return {};
  }
  if (size > limits.maxBytes) {
    error = "larger than " + std::to_string(limits.maxBytes) + " bytes";
    return {};
  }
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::shared_ptr<const Texture> CpImageFetcher::Decode(const std::string& bytes, const std::string& name,
                                                     std::string& error) {
  auto data = reinterpret_cast<const stbi_uc*>(bytes.data());
  int len = bytes.size() > size_t(INT32_MAX) ? INT32_MAX : static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, len, &w, &h, &channels)) {
    error = "not a picture";
    return nullptr;
  }
  if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > kMaxPixels) {
    error = "a picture of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is too large";
    return nullptr;
  }
  stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
  if (!pixels) {
    error = std::string("damaged picture: ") + stbi_failure_reason();
    return nullptr;
  }
  std::vector<uint8_t> rgba(pixels, pixels + size_t(w) * h * 4);
  stbi_image_free(pixels);
  auto texture = std::make_shared<Texture>(w, h, std::move(rgba), name);
  if (texture->empty()) {
    error = "could not be made into a texture";
    return nullptr;
  }
  return texture;
}

}  // namespace busway
