#pragma once
// What the game asks for with each load: text extras (the non-personalised
// flag "npa" among them) and keywords. The network records every request so
// tests can read back what was asked.

#include <map>
#include <string>
#include <vector>

namespace busway {

struct AdRequest {
  std::map<std::string, std::string> extras;
  std::vector<std::string> keywords;

  AdRequest& AddExtra(std::string key, std::string value) {
    extras[std::move(key)] = std::move(value);
    return *this;
  }
  AdRequest& AddKeyword(std::string keyword) {
    keywords.push_back(std::move(keyword));
    return *this;
  }
  // The extra's value, or "" when absent.
  std::string Extra(const std::string& key) const {
    auto it = extras.find(key);
    return it == extras.end() ? std::string() : it->second;
  }
};

}  // namespace busway
