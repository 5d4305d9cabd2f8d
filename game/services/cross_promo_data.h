#pragma once
// The cross-promotion text delivered in the remote value "SDK_CP_Data": two
// lists of campaigns (icons and full-screen adverts), and one campaign once
// its picture has arrived. The text comes from a server we do not control, so
// parsing is bounded (size, nesting, entry count) and every refusal is a
// readable reason, never an exception.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/texture.h"

namespace busway {

// One campaign record as the text carries it; all members are strings.
struct CPData {
  std::string package;    // the promoted app's store id
  std::string ImageLink;  // where its picture is
  std::string id;         // campaign id used in analytics event names
};

// The whole text.
struct CrossPomotoinData {
  std::vector<CPData> iconAdsdata;
  std::vector<CPData> InterstatialAdsdata;

  // Bounds on what a remote text may make us do.
  static constexpr size_t kMaxTextBytes = 1u << 20;
  static constexpr int kMaxDepth = 8;
  static constexpr size_t kMaxCampaigns = 16;  // per list; later entries are skipped
  static constexpr size_t kMaxMemberLength = 512;

  // Parses the text. A text that cannot be used at all gives false and the
  // reason in `error`. Usable text with faulty parts (a missing list, a record
  // with members of the wrong type, too many entries) gives true and one line
  // per problem in `warnings`; the faulty parts are left out.
  static bool Parse(std::string_view text, CrossPomotoinData& out, std::string& error,
                    std::vector<std::string>& warnings);
};

// One downloaded campaign.
struct CPTexture {
  std::shared_ptr<const Texture> mTexture;
  std::string appPackage;
  std::string id;
  // The store's app-details page this campaign links to (configuration).
  std::string storeAddress;

  // storeAddress + "?id=" + the URL-encoded package; "" when the store address
  // is not an http(s) address, so nothing else can reach the browser.
  std::string getLink() const;
};

// Percent-encodes everything but unreserved characters (RFC 3986).
std::string UrlEncode(std::string_view text);
// True for http:// and https:// addresses without control characters.
bool IsWebAddress(std::string_view url);

}  // namespace busway
