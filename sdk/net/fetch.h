#pragma once
// One blocking fetch over libcurl, opened on the first http or https fetch. Remote servers are untrusted: every fetch is
// bounded in size, time and redirects, and only http and https are spoken
// unless the caller asks for file:// (bundled data). Redirects never lead to
// file://, whatever the caller allows.

#include <atomic>
#include <cstddef>
#include <string>

namespace busway {

struct FetchLimits {
  static constexpr size_t kDefaultMaxBytes = 8u << 20;

  size_t maxBytes = kDefaultMaxBytes;  // the fetch aborts once the body would grow past this
  double timeoutSeconds = 30.0;        // whole transfer, redirects included
  double connectTimeoutSeconds = 10.0;
  long maxRedirects = 5;  // a redirect loop ends here instead of spinning forever
  bool allowFile = false;
  // When set and it turns true, the transfer stops soon after (shutdown).
  const std::atomic<bool>* cancel = nullptr;
};

struct FetchResult {
  long status = 0;  // HTTP status; 0 when there was no HTTP answer (file reads, transport errors)
  std::string body;
  std::string error;  // empty on success; a non-2xx answer is an error too
  bool ok() const { return error.empty(); }
};

FetchResult Fetch(const std::string& url, const FetchLimits& limits = {});

// The scheme of a URL, lower case ("" when it has none).
std::string UrlScheme(const std::string& url);

// Why a fetch with these limits refuses the URL's scheme, or "" when it may go ahead.
std::string RefusedScheme(const std::string& url, const FetchLimits& limits);

}  // namespace busway
