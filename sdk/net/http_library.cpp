/*
 * Opens libcurl at run time and hands out pointers to its functions. The first Get() builds one
 * HttpLibrary, which opens the file, looks up the symbols, runs curl's global setup and keeps a
 * failure as text in error_. Separately, a mutex, a counter and a closing flag track the
 * TransferInFlight objects, so that an exit handler registered after a successful setup can refuse
 * new transfers and wait for the counted ones.
 */
#include "sdk/net/http_library.h"

#include <dlfcn.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

namespace busway {

namespace {

const char* libraryFileName = HttpLibrary::kFileName;

std::mutex transfersMutex;
std::condition_variable transfersEnded;
int transfersInFlight = 0;
std::atomic<bool> closing = false;  // written under transfersMutex

void CancelTransfersAtExit() {
  std::unique_lock lock(transfersMutex);
  // Set under the lock, so a starting transfer has either been counted already and is waited for,
  // or sees the flag and stays uncounted. The wait releases the mutex, which lets destructors
  // bring the count down.
  closing = true;
  transfersEnded.wait(lock, [] { return transfersInFlight == 0; });
}

template <typename Function>
bool Symbol(void* handle, const char* name, Function& into, std::string& missing) {
  into = reinterpret_cast<Function>(dlsym(handle, name));
  if (!into) missing += missing.empty() ? name : std::string(", ") + name;
  return into != nullptr;
}

}  // namespace

const HttpLibrary& HttpLibrary::Get() {
  // Never destroyed: transfers on worker threads may still call through it
  // while the program's statics are being torn down.
  static const HttpLibrary* library = new HttpLibrary(libraryFileName);
  return *library;
}

HttpLibrary::HttpLibrary(const char* fileName) {
  void* handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // dlerror() clears its message when read, so it is called once and the result kept.
    const char* why = dlerror();
    error_ = std::string("cannot open the HTTP library ") + fileName + " (install the libcurl4 package): " +
             (why ? why : "unknown reason");
    return;
  }
  // A failed lookup may leave global_init_ null, so the setup call must not be reached.
  if (!Resolve(handle, fileName)) return;
  if (CURLcode code = global_init_(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
    error_ = std::string("cannot set up the HTTP library ") + fileName + ": " + easy_strerror(code);
    return;
  }
  std::atexit(CancelTransfersAtExit);
}

bool HttpLibrary::Resolve(void* handle, const char* fileName) {
  std::string missing;
  Symbol(handle, "curl_global_init", global_init_, missing);
  Symbol(handle, "curl_easy_init", easy_init, missing);
  Symbol(handle, "curl_easy_setopt", easy_setopt, missing);
  Symbol(handle, "curl_easy_perform", easy_perform, missing);
  Symbol(handle, "curl_easy_getinfo", easy_getinfo, missing);
  Symbol(handle, "curl_easy_cleanup", easy_cleanup, missing);
  Symbol(handle, "curl_easy_strerror", easy_strerror, missing);
  if (missing.empty()) return true;
  error_ = std::string("the HTTP library ") + fileName + " lacks " + missing + " (install the libcurl4 package)";
  return false;
}

TransferInFlight::TransferInFlight() {
  std::lock_guard lock(transfersMutex);
  if (closing) return;
  ++transfersInFlight;
  started_ = true;
}

TransferInFlight::~TransferInFlight() {
  if (!started_) return;
  std::lock_guard lock(transfersMutex);
  if (--transfersInFlight == 0) transfersEnded.notify_all();
}

bool TransferInFlight::Closing() { return closing.load(); }

// Stores the pointer, not a copy: the text must stay alive until the first Get() has read it.
void testing::SetHttpLibraryFileName(const char* fileName) { libraryFileName = fileName; }

}  // namespace busway
