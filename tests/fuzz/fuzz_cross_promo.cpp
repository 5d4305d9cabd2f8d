// The cross-promotion text of the remote value "SDK_CP_Data".

#include <cstdint>
#include <string>
#include <vector>

#include "game/services/cross_promo_data.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  busway::CrossPomotoinData parsed;
  std::string error;
  std::vector<std::string> warnings;
  if (!busway::CrossPomotoinData::Parse(std::string_view(reinterpret_cast<const char*>(data), size), parsed, error,
                                        warnings)) {
    // A refusal must come with a reason, so that the caller has something to report.
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  FUZZ_CHECK(parsed.iconAdsdata.size() <= busway::CrossPomotoinData::kMaxCampaigns);
  FUZZ_CHECK(parsed.InterstatialAdsdata.size() <= busway::CrossPomotoinData::kMaxCampaigns);
  // Both lists have to keep the same rules; pointers let one loop walk them without copying.
  for (const auto* list : {&parsed.iconAdsdata, &parsed.InterstatialAdsdata}) {
    for (const busway::CPData& c : *list) {
      FUZZ_CHECK(c.package.size() <= busway::CrossPomotoinData::kMaxMemberLength);
      // Builds the texture from the parsed campaign, then asks for its link. Whatever the text
      // held, the result must be empty or pass as a web address.
      busway::CPTexture texture;
      texture.appPackage = c.package;
      texture.storeAddress = c.ImageLink;
      std::string link = texture.getLink();
      FUZZ_CHECK(link.empty() || busway::IsWebAddress(link));
    }
  }
  return 0;
}
