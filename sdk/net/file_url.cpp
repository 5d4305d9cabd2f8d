#include "sdk/net/file_url.h"

#include <cctype>

#include "sdk/net/fetch.h"

namespace busway {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool KeptAsIs(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Only `a` is folded, so `b` must already be lower case.
bool SameLetters(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  }
  return i == a.size() && !b[i];
}

}  // namespace

std::string FileUrl(const std::string& absolutePath) {
  std::string url = "file://";
  for (char ch : absolutePath) {
    auto c = static_cast<unsigned char>(ch);
    if (KeptAsIs(c)) {
      url += ch;
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

bool FileUrlPath(const std::string& url, std::string& path, std::string& error) {
  path.clear();
  // Set up front to serve every early return, and cleared only on success.
  error = "not a link to a local file: \"" + url + "\"";
  constexpr size_t kSchemeLength = 7;  // "file://"
  if (UrlScheme(url) != "file") return false;
  size_t slash = url.find('/', kSchemeLength);
  if (slash == std::string::npos) return false;
  std::string host = url.substr(kSchemeLength, slash - kSchemeLength);
  if (!host.empty() && !SameLetters(host, "localhost")) return false;
  size_t end = url.find_first_of("?#", slash);
  if (end == std::string::npos) end = url.size();
  for (size_t i = slash; i < end; ++i) {
    if (url[i] != '%') {
      path += url[i];
      continue;
    }
    // Both digits must lie before `end`. %2F gives 2 * 16 + 15 = 47, a '/'; %00 is refused because
    // a NUL would cut the path short in C file calls.
    int high = i + 2 < end ? HexValue(url[i + 1]) : -1;
    int low = i + 2 < end ? HexValue(url[i + 2]) : -1;
    if (high < 0 || low < 0 || (high == 0 && low == 0)) {
      path.clear();
      return false;
    }
    path += static_cast<char>(high * 16 + low);
    i += 2;
  }
  error.clear();
  return true;
}

}  // namespace busway
