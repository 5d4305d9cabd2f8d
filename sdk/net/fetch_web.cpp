// Fetch in the page: the browser's own requests (emscripten's fetch), made
// synchronously from the worker thread that asks, as libcurl's are on the
// desktop. The same limits hold: http and https only unless file:// is
// allowed (the page's bundled data), a size cap, a time limit. The browser
// follows redirects itself and never to file://; it does not say how many
// it followed, so maxRedirects is the browser's own (20).

#include "sdk/net/fetch.h"

#include <emscripten/fetch.h>
#include <emscripten/threading.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/core/json_input.h"
#include "sdk/net/file_url.h"

namespace busway {

namespace {

FetchResult ReadBundled(const std::string& url, const FetchLimits& limits) {
  FetchResult result;
  std::string path;
  if (!FileUrlPath(url, path, result.error)) return result;
  std::string why;
  if (ReadInputFile(path, limits.maxBytes, result.body, &why) != FileRead::Ok) {
    result.body.clear();
    result.error = path + ": " + why;
  }
  return result;
}

}  // namespace

FetchResult Fetch(const std::string& url, const FetchLimits& limits) {
  FetchResult result;
  result.error = RefusedScheme(url, limits);
  if (!result.error.empty()) return result;
  if (UrlScheme(url) == "file") return ReadBundled(url, limits);
  if (emscripten_is_main_browser_thread()) {
    // The page's own thread may not wait for the network; every caller fetches on a worker.
    result.error = "cannot fetch " + url + " on the page's main thread";
    return result;
  }
  if (limits.cancel && limits.cancel->load()) {
    result.error = "cancelled";
    return result;
  }
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS;
  attr.timeoutMSecs = limits.timeoutSeconds > 0.0 ? static_cast<unsigned>(limits.timeoutSeconds * 1000.0) : 0;
  emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
  if (!fetch) {
    result.error = "cannot start a transfer";
    return result;
  }
  result.status = fetch->status;
  if (fetch->status == 0) {
    result.error = std::string("no answer from ") + url + (fetch->statusText[0] ? std::string(": ") + fetch->statusText : "");
  } else if (fetch->numBytes > limits.maxBytes) {
    result.error = "larger than " + std::to_string(limits.maxBytes) + " bytes";
  } else if (fetch->status < 200 || fetch->status > 299) {
    result.error = "HTTP status " + std::to_string(fetch->status);
  } else {
    result.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
  }
  emscripten_fetch_close(fetch);
  return result;
}

}  // namespace busway
