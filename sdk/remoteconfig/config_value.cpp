/*
 * Parses the text afresh on each typed read, so a value carries no parsed state. Every typed read
 * trims whitespace first; the numeric ones also drop one leading plus and accept only text that
 * from_chars consumes to the end, so "12abc" reads 0.
 */
#include "sdk/remoteconfig/config_value.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

namespace busway {
namespace {

std::string_view Trim(std::string_view s) {
  auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// from_chars refuses a leading '+', which people do write in hand-edited documents.
std::string_view WithoutPlus(std::string_view s) {
  // "+-5" keeps its plus, so from_chars refuses it instead of reading -5.
  if (s.size() > 1 && s[0] == '+' && s[1] != '-') s.remove_prefix(1);
  return s;
}

bool ReadDouble(std::string_view s, double* out) {
  s = WithoutPlus(Trim(s));
  if (s.empty()) return false;
  double value = 0.0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  // from_chars accepts "inf" and "nan" as numbers, hence the finite check.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return false;
  *out = value;
  return true;
}

}  // namespace

bool ConfigValue::AsBool() const {
  std::string lower(Trim(text_));
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower == "1" || lower == "true" || lower == "t" || lower == "yes" || lower == "y" || lower == "on";
}

int64_t ConfigValue::AsLong() const {
  std::string_view s = WithoutPlus(Trim(text_));
  if (s.empty()) return 0;
  int64_t whole = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), whole);
  // Integers are tried first because a double is inexact past 2^53: 9007199254740993 would come
  // back as 9007199254740992.
  if (ec == std::errc() && end == s.data() + s.size()) return whole;
  // Must not reach the double path: -9223372036854775809 would round to -2^63 there and pass the
  // range check.
  if (ec == std::errc::result_out_of_range) return 0;
  double value = 0.0;
  // 2^63 is exact in a double; anything at or past it does not fit.
  constexpr double kLimit = 9223372036854775808.0;
  if (!ReadDouble(s, &value) || value >= kLimit || value < -kLimit) return 0;
  return static_cast<int64_t>(value);
}

double ConfigValue::AsDouble() const {
  double value = 0.0;
  return ReadDouble(text_, &value) ? value : 0.0;
}

}  // namespace busway
