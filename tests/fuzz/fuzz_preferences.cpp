// Preferences text: anything the loader accepts saves to a text that loads
// back to the same values.

#include <cstdint>
#include <string_view>

#include "engine/core/preferences.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  busway::Preferences prefs;
  if (!prefs.Parse(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  std::string saved = prefs.Serialize();
  busway::Preferences again;
  FUZZ_CHECK(again.Parse(saved));
  FUZZ_CHECK(again.Serialize() == saved);
  return 0;
}
