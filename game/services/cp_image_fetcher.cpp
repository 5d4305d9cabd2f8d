#include "game/services/cp_image_fetcher.h"

#include "sdk/net/image_downloader.h"

namespace busway {

CpImageFetcher::CpImageFetcher() : downloader_(std::make_unique<ImageDownloader>()) {}
CpImageFetcher::~CpImageFetcher() = default;

void CpImageFetcher::set_assetFolder(std::string folder) { downloader_->set_assetFolder(std::move(folder)); }
void CpImageFetcher::set_limits(const FetchLimits& limits) { downloader_->set_limits(limits); }

void CpImageFetcher::Download(const std::string& url, Done done) {
  downloader_->Download(url, [url, done = std::move(done)](ImageResult result) {
    if (!result.ok()) return done(nullptr, result.error);
    auto texture = std::make_shared<Texture>(result.image->width, result.image->height,
                                             std::move(result.image->rgba), url);
    if (texture->empty()) return done(nullptr, "CP image " + url.substr(0, 128) + " could not be made into a texture");
    done(std::move(texture), "");
  });
}

}  // namespace busway
