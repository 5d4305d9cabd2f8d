#pragma once
// libcurl, opened on the first fetch over the network instead of linked into
// the program: a run that only reads bundled files (file://, asset://) maps
// none of it, nor the TLS, Kerberos, LDAP and compression libraries it pulls
// in. The headers still give the types and constants; the soname promises the
// ABI they describe.

#include <curl/curl.h>

#include <string>

namespace busway {

class HttpLibrary {
 public:
  static constexpr const char* kFileName = "libcurl.so.4";

  // Opened and set up once, from whichever thread fetches first; never closed.
  // When it cannot be opened, error() says why and what to install.
  static const HttpLibrary& Get();

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_perform) easy_perform = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;

 private:
  explicit HttpLibrary(const char* fileName);
  bool Resolve(void* handle, const char* fileName);

  decltype(&curl_global_init) global_init_ = nullptr;
  std::string error_;
};

// Counts a transfer in flight for as long as it lives. A transfer that starts
// while the program is closing is refused (started() false).
//
// The TLS library that libcurl sets up registers its exit handler at that
// moment, which, with the library opened late, is after the game's long-lived
// clients registered theirs: it would run first and free what their worker
// threads' transfers still use. So once the library is set up, an exit handler
// registered after it cancels every transfer in flight and waits for them to
// end, before the TLS library's handler runs, whoever owns the threads.
class TransferInFlight {
 public:
  TransferInFlight();
  ~TransferInFlight();
  TransferInFlight(const TransferInFlight&) = delete;
  TransferInFlight& operator=(const TransferInFlight&) = delete;

  bool started() const { return started_; }
  // True once the program has begun to exit: a transfer stops at its next progress call.
  static bool Closing();

 private:
  bool started_ = false;
};

namespace testing {
// Points the first HttpLibrary::Get() of the process at another file name, so
// a test can see what a player without libcurl sees. Not a product option.
void SetHttpLibraryFileName(const char* fileName);
}  // namespace testing

}  // namespace busway
