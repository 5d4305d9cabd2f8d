/*
 * Wraps the downloader's callback so that a finished download ends in one `done` call, carrying
 * either a texture and an empty error, or null and a reason that starts with the address.
 */
#include "game/services/cp_image_fetcher.h"

namespace busway {

void CpImageFetcher::Download(const std::string& url, Done done) {
  downloader_.Download(url, [done = std::move(done)](ImageResult result) {
    if (!done) return;
    if (!result.ok()) {
      done(nullptr, result.url.substr(0, 128) + ": " + result.error);
      return;
    }
    auto texture = std::make_shared<Texture>(result.image->width, result.image->height,
                                             std::move(result.image->rgba), result.url);
    if (texture->empty()) {
      done(nullptr, result.url.substr(0, 128) + ": could not be made into a texture");
      return;
    }
    done(std::move(texture), {});
  });
}

}  // namespace busway
