#include "sdk/net/fetch.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/core/json_input.h"
#include "sdk/net/file_url.h"

namespace busway {

void PrepareNetwork() {
  // curl_global_init is not thread-safe, and it sets up the TLS library, whose
  // exit handler must run after every client that may still be fetching.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

namespace {

void InitCurlOnce() { PrepareNetwork(); }

struct Transfer {
  std::string body;
  size_t maxBytes = 0;
  bool tooLarge = false;
  const std::atomic<bool>* cancel = nullptr;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->body.size() + n > t->maxBytes) {
    t->tooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  t->body.append(data, n);
  return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  return t->cancel && t->cancel->load() ? 1 : 0;
}

long Millis(double seconds) { return seconds > 0.0 ? std::max(1L, static_cast<long>(seconds * 1000.0)) : 0L; }

std::string Describe(CURLcode code, const Transfer& t, const FetchLimits& limits, const char* detail) {
  switch (code) {
    case CURLE_FILESIZE_EXCEEDED: return "larger than " + std::to_string(limits.maxBytes) + " bytes";
    case CURLE_WRITE_ERROR:
      if (t.tooLarge) return "larger than " + std::to_string(limits.maxBytes) + " bytes";
      break;
    case CURLE_TOO_MANY_REDIRECTS: return "more than " + std::to_string(limits.maxRedirects) + " redirects";
    case CURLE_OPERATION_TIMEDOUT: return std::string("timed out: ") + detail;
    case CURLE_ABORTED_BY_CALLBACK: return "cancelled";
    case CURLE_UNSUPPORTED_PROTOCOL: return std::string("refused protocol: ") + detail;
    default: break;
  }
  return detail[0] ? std::string(detail) : std::string(curl_easy_strerror(code));
}

// file:// links are read here, not by curl: curl opens the file blocking and
// reads it whole, so a fifo would hold the fetch (and the frame waiting for
// it) for ever, and /dev/zero would be read to its size limit.
FetchResult FetchFile(const std::string& url, const FetchLimits& limits) {
  FetchResult result;
  std::string filePath;
  if (!FileUrlPath(url, filePath, result.error)) return result;
  std::string why;
  if (ReadInputFile(filePath, limits.maxBytes, result.body, &why) != FileRead::Ok) {
    result.body.clear();
    result.error = filePath + ": " + why;
  }
  return result;
}

}  // namespace

FetchResult Fetch(const std::string& url, const FetchLimits& limits) {
  FetchResult result;
  result.error = RefusedScheme(url, limits);
  if (!result.error.empty()) return result;
  InitCurlOnce();
  if (UrlScheme(url) == "file") return FetchFile(url, limits);
  CURL* curl = curl_easy_init();
  if (!curl) {
    result.error = "cannot start a transfer";
    return result;
  }
  Transfer t;
  t.maxBytes = limits.maxBytes;
  t.cancel = limits.cancel;
  char detail[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits.maxRedirects);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, Millis(limits.timeoutSeconds));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, Millis(limits.connectTimeoutSeconds));
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // signals and worker threads do not mix
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Busway/0.1");
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);

  CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
  curl_easy_cleanup(curl);

  if (code != CURLE_OK) {
    result.error = Describe(code, t, limits, detail);
  } else if (result.status < 200 || result.status > 299) {
    result.error = "HTTP status " + std::to_string(result.status);
  }
  if (result.ok()) result.body = std::move(t.body);
  return result;
}

}  // namespace busway
