/*
 * Extracts the lower-cased scheme of a link and decides whether it may be fetched; RefusedScheme
 * returns an empty text for an allowed link and the reason otherwise.
 */
#include <cctype>

#include "sdk/net/fetch.h"

namespace busway {

std::string UrlScheme(const std::string& url) {
  size_t colon = url.find("://");
  if (colon == std::string::npos || colon == 0) return "";
  std::string scheme = url.substr(0, colon);
  for (char& c : scheme) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return "";
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return scheme;
}

std::string RefusedScheme(const std::string& url, const FetchLimits& limits) {
  std::string scheme = UrlScheme(url);
  if (scheme == "http" || scheme == "https" || (limits.allowFile && scheme == "file")) return "";
  return "refused link \"" + url + "\": only http and https" + (limits.allowFile ? " and file" : "") +
         " links are fetched";
}

}  // namespace busway
