// A remote-configuration document as a server sends it.

#include <cstdint>
#include <string>

#include "sdk/remoteconfig/remote_document.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto values = busway::ParseRemoteDocument(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  if (!values) {
    // Every refusal has to name its reason.
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  // A default set of limits, used here because the parse call above passes none of its own.
  busway::RemoteDocumentLimits limits;
  FUZZ_CHECK(values->size() <= limits.maxKeys);
  // An empty key must never be accepted, nor one over the length limit.
  for (auto& [key, value] : *values) FUZZ_CHECK(!key.empty() && key.size() <= limits.maxKeyLength);
  return 0;
}
