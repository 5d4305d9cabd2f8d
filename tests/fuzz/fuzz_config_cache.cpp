// The remote-configuration cache file: whatever loads, saves to a file that
// loads back the same.

#include <cstdint>
#include <string>

#include "sdk/remoteconfig/config_cache.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto cached = busway::ConfigCache::Parse(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  if (!cached) return 0;
  auto again = busway::ConfigCache::Parse(busway::ConfigCache::Serialize(*cached), &error);
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(again->url == cached->url);
  FUZZ_CHECK(again->fetchTimeUtc == cached->fetchTimeUtc);
  FUZZ_CHECK(again->values == cached->values);
  return 0;
}
