#include "sdk/net/fetch.h"

#include <algorithm>
#include <cctype>

#include "engine/core/json_input.h"
#include "sdk/net/file_url.h"
#include "sdk/net/http_library.h"

namespace busway {

namespace {

struct Transfer {
  std::string body;
  size_t maxBytes = 0;
  bool tooLarge = false;
  const std::atomic<bool>* cancel = nullptr;
};

// The limit is checked before appending, so the body never grows past maxBytes: with a limit of 10
// and 8 bytes held, a chunk of 2 fits and a chunk of 3 is refused whole. The flag lets Describe
// tell this stop from other write errors.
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

// A non-zero return makes curl stop with CURLE_ABORTED_BY_CALLBACK, which Describe words as
// "cancelled". A null cancel leaves only the closing check.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  return (t->cancel && t->cancel->load()) || TransferInFlight::Closing() ? 1 : 0;
}

// Curl takes 0 as "not set", so a tiny positive time is raised to 1 ms: 0.0004 s would otherwise
// truncate to 0 and lose its limit.
long Millis(double seconds) { return seconds > 0.0 ? std::max(1L, static_cast<long>(seconds * 1000.0)) : 0L; }

std::string Describe(const HttpLibrary& curl, CURLcode code, const Transfer& t, const FetchLimits& limits,
                     const char* detail) {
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
  return detail[0] ? std::string(detail) : std::string(curl.easy_strerror(code));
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
  if (UrlScheme(url) == "file") return FetchFile(url, limits);
  const HttpLibrary& curl = HttpLibrary::Get();
  if (!curl.ok()) {
    result.error = curl.error();
    return result;
  }
  TransferInFlight inFlight;
  if (!inFlight.started()) {
    result.error = "cancelled: the program is closing";
    return result;
  }
  CURL* handle = curl.easy_init();
  if (!handle) {
    result.error = "cannot start a transfer";
    return result;
  }
  Transfer t;
  t.maxBytes = limits.maxBytes;
  t.cancel = limits.cancel;
  char detail[CURL_ERROR_SIZE] = {0};
  curl.easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl.easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl.easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl.easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl.easy_setopt(handle, CURLOPT_MAXREDIRS, limits.maxRedirects);
  curl.easy_setopt(handle, CURLOPT_TIMEOUT_MS, Millis(limits.timeoutSeconds));
  curl.easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, Millis(limits.connectTimeoutSeconds));
  // Lets curl give up on a declared length before the body arrives; OnBody still counts, since a
  // server need not declare one.
  curl.easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
  curl.easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);  // signals and worker threads do not mix
  curl.easy_setopt(handle, CURLOPT_USERAGENT, "Busway/0.1");
  curl.easy_setopt(handle, CURLOPT_ERRORBUFFER, detail);
  curl.easy_setopt(handle, CURLOPT_WRITEFUNCTION, OnBody);
  curl.easy_setopt(handle, CURLOPT_WRITEDATA, &t);
  // Curl does not call the progress callback unless this is 0, and cancelling would then have no
  // effect.
  curl.easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl.easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl.easy_setopt(handle, CURLOPT_XFERINFODATA, &t);

  CURLcode code = curl.easy_perform(handle);
  // The status lives in the handle, so it is read before cleanup.
  curl.easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &result.status);
  curl.easy_cleanup(handle);

  if (code != CURLE_OK) {
    result.error = Describe(curl, code, t, limits, detail);
  } else if (result.status < 200 || result.status > 299) {
    result.error = "HTTP status " + std::to_string(result.status);
  }
  // The text of an error page, such as a 404, is dropped here; only the status survives.
  if (result.ok()) result.body = std::move(t.body);
  return result;
}

}  // namespace busway
