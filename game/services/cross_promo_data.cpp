/*
 * Turns the campaign text into two lists of records and builds the store link of a campaign. Parse
 * refuses the whole text only when it is not a JSON object within the limits; below that level
 * ReadList and ReadRecord drop faulty parts and add a warning for each. Links go through
 * IsWebAddress and UrlEncode, so campaign text enters a link only in encoded form.
 */
#include "game/services/cross_promo_data.h"

#include <cctype>

#include "engine/core/json_input.h"

namespace busway {
namespace {

bool ReadRecord(const nlohmann::json& item, CPData& out, std::string& why) {
  if (!item.is_object()) {
    why = "is not an object";
    return false;
  }
  // Stops at the first bad member, which may leave `out` half filled; ReadList therefore passes a
  // fresh record each time and keeps it only on success.
  for (auto [member, field] : {std::pair{"package", &out.package}, std::pair{"ImageLink", &out.ImageLink},
                               std::pair{"id", &out.id}}) {
    auto it = item.find(member);
    if (it == item.end()) {
      why = std::string("has no \"") + member + "\"";
      return false;
    }
    if (!it->is_string()) {
      why = std::string("has a \"") + member + "\" that is not a text";
      return false;
    }
    const auto& text = it->get_ref<const std::string&>();
    if (text.size() > CrossPomotoinData::kMaxMemberLength) {
      why = std::string("has a \"") + member + "\" longer than " +
            std::to_string(CrossPomotoinData::kMaxMemberLength) + " characters";
      return false;
    }
    *field = text;
  }
  return true;
}

void ReadList(const nlohmann::json& root, const char* name, std::vector<CPData>& out,
              std::vector<std::string>& warnings) {
  auto it = root.find(name);
  if (it == root.end()) {
    warnings.push_back(std::string("CP Data has no \"") + name + "\" list");
    return;
  }
  if (!it->is_array()) {
    warnings.push_back(std::string("CP Data \"") + name + "\" is not a list");
    return;
  }
  size_t index = 0;
  for (const auto& item : *it) {
    // Counts accepted records, not entries read, so a skipped entry takes no place: with 2 faulty
    // ones among the first 18, all 16 good ones are kept.
    if (out.size() == CrossPomotoinData::kMaxCampaigns) {
      warnings.push_back(std::string("CP Data \"") + name + "\" has " + std::to_string(it->size()) +
                         " entries; only the first " + std::to_string(CrossPomotoinData::kMaxCampaigns) +
                         " are used");
      return;
    }
    CPData record;
    std::string why;
    if (ReadRecord(item, record, why)) {
      out.push_back(std::move(record));
    } else {
      warnings.push_back(std::string("CP Data \"") + name + "\" entry " + std::to_string(index) + " " + why +
                         "; skipped");
    }
    ++index;
  }
}

}  // namespace

bool CrossPomotoinData::Parse(std::string_view text, CrossPomotoinData& out, std::string& error,
                              std::vector<std::string>& warnings) {
  // Cleared before any check, so a refused text leaves empty lists rather than earlier campaigns.
  // `warnings` is only appended to.
  out = {};
  nlohmann::json root;
  std::string why;
  if (!ParseJson(text, root, &why, JsonLimits{kMaxTextBytes, kMaxDepth})) {
    error = "CP Data is not JSON: " + why;
    return false;
  }
  if (!root.is_object()) {
    error = "CP Data is not a JSON object";
    return false;
  }
  ReadList(root, "iconAdsdata", out.iconAdsdata, warnings);
  ReadList(root, "InterstatialAdsdata", out.InterstatialAdsdata, warnings);
  return true;
}

std::string UrlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Unsigned, because a negative char would be invalid for isalnum and would index outside kHex.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      // High half first: '/' is 0x2F, giving 2 and 15, so "%2F".
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

bool IsWebAddress(std::string_view url) {
  auto startsWith = [&](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    }
    return true;
  };
  if (!startsWith("http://") && !startsWith("https://")) return false;
  for (unsigned char c : url) {
    if (c < 0x20 || c == 0x7f || c == ' ') return false;
  }
  return true;
}

std::string CPTexture::getLink() const {
  if (!IsWebAddress(storeAddress)) return "";
  return storeAddress + "?id=" + UrlEncode(appPackage);
}

}  // namespace busway
